// The SICAD reader over the drawing workspace: each element of the file becomes an element of
// the current drawing, made with the workspace's attribute setters and creation members.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/formats/sqd_reader.h"

namespace velmar {

class CDrawingWorkspace;

class CWorkspaceSicadTarget : public SicadTarget {
public:
    // New elements take no object definition; texts get font 1.
    explicit CWorkspaceSicadTarget(CDrawingWorkspace* workspace);

    void Message(const std::string& text) override;
    void SetSheet(double x_min, double y_min, double x_max, double y_max) override;
    bool SurveyPoint(const CSurveyPoint& point) override;
    bool Line(SicadPoint start, SicadPoint end, const SicadLineStyle& style,
              const std::string& name) override;
    bool AreaObjectDefined(const std::string& name) override;
    // The areas go beneath every other element, the latest lowest.
    void BeginAreas() override;
    bool Area(const std::vector<SicadPoint>& boundary, const std::string& object_name,
              int layer) override;
    void EndAreas() override;
    bool SymbolExists(const std::string& name) override;
    bool Symbol(SicadPoint at, double angle, double factor, const std::string& name,
                int layer) override;
    bool ContinueSymbols(const std::string& name) override;
    bool Text(const SicadText& text) override;
    bool Circle(SicadPoint centre, double radius, const SicadLineStyle& style) override;
    bool Arc(SicadPoint centre, SicadPoint start, SicadPoint end,
             const SicadLineStyle& style) override;
    bool Cancelled(std::int64_t offset, std::int64_t size) override;

    // Told the bytes read at every record line; true stops the pass. Unset: never stopped.
    std::function<bool(std::int64_t offset, std::int64_t size)> cancel_test;

private:
    void ApplyLineStyle(const SicadLineStyle& style);

    CDrawingWorkspace* workspace_;
    int areas_ = 0; // made since BeginAreas
};

namespace detail {
// Holds the target so that it is made before the reader that uses it.
struct SicadTargetHolder {
    explicit SicadTargetHolder(CDrawingWorkspace* workspace) : target(workspace) {}
    CWorkspaceSicadTarget target;
};
} // namespace detail

// The reader of one file into the workspace.
class CWorkspaceSicadReader : private detail::SicadTargetHolder, public CSicadReader {
public:
    CWorkspaceSicadReader(CDrawingWorkspace* workspace, const std::string& file_name);
    CWorkspaceSicadTarget& Target() { return target; }
};

} // namespace velmar
