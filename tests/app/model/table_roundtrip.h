// The round trip every table file must survive, whatever its bytes: read, write, read the
// writing back and write again; the two writings are equal and the table stays in its ranges.
// Shared by the corrupt-input tests and the fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "app/model/layer_table.h"
#include "app/model/obj_area_table.h"
#include "app/model/obj_bem_table.h"
#include "app/model/obj_mult_table.h"
#include "app/model/obj_pnt_table.h"
#include "app/model/obj_text_table.h"

namespace model_test {

// An empty answer means the round trip held; else what went wrong.
template <class Table>
std::string definition_round_trip(std::string_view bytes) {
    Table first(velmar::kDetached);
    first.ReadText(bytes);
    const std::string w1 = first.WriteText();
    if (first.GetCount() < 1 || first.GetCount() > 99)
        return "count " + std::to_string(first.GetCount());
    const int current = first.GetCurrentIndex();
    if (current < 0 || current >= first.GetCount())
        return "current " + std::to_string(current);
    for (int i = 0; i < first.GetCount(); ++i) {
        first.SelectIndex(i);
        if (first.GetCurrentName().find_first_of("\r\n") != std::string::npos)
            return "line end in name " + std::to_string(i);
    }
    Table second(velmar::kDetached);
    second.ReadText(w1);
    const std::string w2 = second.WriteText();
    if (w1 != w2)
        return "writings differ:\n" + w1 + "\n----\n" + w2;
    return {};
}

// All six kinds; the first failure.
inline std::string all_definition_round_trips(std::string_view bytes) {
    for (const std::string& why : {definition_round_trip<velmar::CObjPntTable>(bytes),
                                   definition_round_trip<velmar::CObjLineTable>(bytes),
                                   definition_round_trip<velmar::CObjAreaTable>(bytes),
                                   definition_round_trip<velmar::CObjMultTable>(bytes),
                                   definition_round_trip<velmar::CObjTextTable>(bytes),
                                   definition_round_trip<velmar::CObjBemTable>(bytes)})
        if (!why.empty())
            return why;
    return {};
}

inline std::string layer_round_trip(std::string_view bytes) {
    velmar::CLayerTable first(velmar::kDetached);
    first.ReadText(bytes);
    const std::string w1 = first.WriteText();
    velmar::CLayerTable second(velmar::kDetached);
    second.ReadText(w1);
    const std::string w2 = second.WriteText();
    if (w1 != w2)
        return "writings differ:\n" + w1 + "\n----\n" + w2;
    return {};
}

} // namespace model_test
