// Names and visible flags of the layers 0..1000 and the current work layer. The names live in
// LAYER.REM in the start directory, read when the table is made and written when it is
// destroyed; every run starts with all layers visible. A file with lines the table could not
// take stays as it is: the table then goes beside it.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/table_file.h"

namespace velmar {

class CLayerTable {
public:
    static constexpr int kMaxLayer = 1000;
    static constexpr std::size_t kMaxName = 39;

    CLayerTable();
    explicit CLayerTable(Detached);
    ~CLayerTable();
    CLayerTable(const CLayerTable&) = delete;
    CLayerTable& operator=(const CLayerTable&) = delete;

    int GetMaxLayer() const { return kMaxLayer; }
    // Accessors answer 0 and change nothing for a layer outside 0..1000.
    int IsVisible(int layer) const;
    int SetVisible(int layer, int flag);
    int GetName(int layer, std::string& name) const;
    // Keeps at most 39 characters.
    int SetName(int layer, const std::string& name);
    // 1 when some layer's name begins with text (an empty text always).
    int NameExists(const std::string& text) const;
    int GetWorkLayer() const { return work_layer_; }
    int SetWorkLayer(int layer);
    int SaveVisibility();
    int RestoreVisibility();
    void SetAllVisible(int flag);

    // The LAYER.REM text (LF line ends) and its reading over the names. A line that is too
    // long, lacks the number or the name, or names a layer outside 0..1000 is passed over and
    // counted.
    void ReadText(std::string_view text);
    std::string WriteText() const;
    // Lines of the last text read that the table did not take.
    int LinesNotTaken() const { return lines_not_taken_; }

private:
    static bool valid(int layer) { return layer >= 0 && layer <= kMaxLayer; }

    std::array<int, kMaxLayer + 1> visible_;
    std::array<int, kMaxLayer + 1> saved_;
    std::array<std::string, kMaxLayer + 1> name_;
    int work_layer_ = 1;
    int lines_not_taken_ = 0;
    bool attached_ = false;
};

} // namespace velmar
