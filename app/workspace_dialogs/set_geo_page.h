// The base of the six geometry pages of the settings sheet: each page describes its fields once,
// as a table (control id, group, label, where the value comes from in the element record), and
// the base builds the display fields, reads the values from the record and shows them.
#pragma once

#include "platform/appkit/property_sheet.h"

#include <span>
#include <vector>

namespace velmar {

class CElementInfo;

// Radians to degrees as the pages have always shown angles (180 / 3.1415926): a quarter turn
// shows as 90.0000015352345.
inline constexpr double kPageDegreesPerRadian = 57.295780490442965;

// Value index of the record's point list read coordinate by coordinate (x0, y0, x1, ...); an index
// beyond the record's points reads 0.
double RecordValue(const CElementInfo& record, int index);

enum class GeoSource {
    Value,     // the record value of the index
    Angle,     // the record value of the index, in degrees
    Direction, // the record's direction, in degrees
    Area,      // the record's area
    Length,    // the record's length
};

struct GeoField {
    int id;
    const char* group; // UTF-8 title of the group box the field stands in; null for none
    const char* label; // UTF-8
    GeoSource source;
    int index = 0;
};

class CSetGeoPage : public platform::appkit::CPropertyPage {
public:
    // Takes the values of the page's fields from the record.
    virtual void Load(const CElementInfo& record);
    // The value shown in a field (by control id; 0 for an id the page lacks).
    double Value(int id) const;

protected:
    CSetGeoPage();
    // Builds the display fields of the table below what the page holds already.
    void AddFields(std::span<const GeoField> fields);
    void DoDataExchange(platform::appkit::DataExchange& dx) override;

private:
    std::span<const GeoField> fields_;
    std::vector<double> values_;
};

} // namespace velmar
