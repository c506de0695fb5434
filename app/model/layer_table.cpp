/*
 * Keeps layer names, visible flags and the work layer in memory, with only the names passing to
 * and from a text file. The attached constructor reads that file and the destructor writes it
 * back; a table made with Detached does neither. The count of refused lines links the two ends, as
 * it decides how the destructor may write.
 */
#include "app/model/layer_table.h"

#include <algorithm>

#include "platform/base/c_format.h"

namespace velmar {

namespace {

constexpr const char* kFileName = "LAYER.REM";
// Lines longer than this are none the program wrote (its lines stay under 50 bytes).
constexpr std::size_t kMaxLine = 199;

// The layer number and the name word of a line ("%d %s"); false when either is missing.
bool scan_line(std::string_view line, int& layer, std::string_view& word) {
    std::size_t used = 0;
    if (platform::scan_n(line, &used, "%d", &layer) != 1)
        return false;
    std::string_view rest = line.substr(used);
    return take_word(rest, word);
}

} // namespace

CLayerTable::CLayerTable(Detached) {
    visible_.fill(1);
    // The saved copy starts as the flags do, so restoring before any save shows every layer.
    saved_.fill(1);
}

CLayerTable::CLayerTable() : CLayerTable(kDetached) {
    attached_ = true;
    // When no text could be read, the names stay empty and the count of refused lines stays 0.
    if (const auto text = read_table_file(kFileName))
        ReadText(*text);
    if (lines_not_taken_ > 0)
        report_lines_not_taken(kFileName, lines_not_taken_);
}

CLayerTable::~CLayerTable() {
    // The last argument is true only if every line was taken, so names the table could not hold
    // are not lost by overwriting them.
    if (attached_)
        write_table_back(kFileName, WriteText(), lines_not_taken_ == 0);
}

int CLayerTable::IsVisible(int layer) const {
    return valid(layer) ? visible_[static_cast<std::size_t>(layer)] : 0;
}

int CLayerTable::SetVisible(int layer, int flag) {
    if (!valid(layer))
        return 0;
    visible_[static_cast<std::size_t>(layer)] = flag;
    return 1;
}

int CLayerTable::GetName(int layer, std::string& name) const {
    if (!valid(layer))
        return 0;
    name = name_[static_cast<std::size_t>(layer)];
    return 1;
}

int CLayerTable::SetName(int layer, const std::string& name) {
    if (!valid(layer))
        return 0;
    // A longer name is cut without notice and still answers 1.
    name_[static_cast<std::size_t>(layer)] = name.substr(0, kMaxName);
    return 1;
}

int CLayerTable::NameExists(const std::string& text) const {
    // Unnamed layers hold empty strings, which begin only with an empty text. "Wa" finds "Wall",
    // but the case must match.
    return std::any_of(name_.begin(), name_.end(),
                       [&](const std::string& n) { return n.starts_with(text); })
               ? 1
               : 0;
}

int CLayerTable::SetWorkLayer(int layer) {
    if (!valid(layer))
        return 0;
    work_layer_ = layer;
    return 1;
}

int CLayerTable::SaveVisibility() {
    // There is a single saved copy, so a second save replaces the first and saves do not nest.
    saved_ = visible_;
    return 1;
}

int CLayerTable::RestoreVisibility() {
    visible_ = saved_;
    return 1;
}

void CLayerTable::SetAllVisible(int flag) {
    visible_.fill(flag);
}

// Names are laid over the present ones: layers the text does not mention keep theirs, and of two
// lines for one layer the later wins.
void CLayerTable::ReadText(std::string_view text) {
    lines_not_taken_ = 0;
    LineReader lines(text);
    std::string_view line;
    std::size_t length = 0;
    while (lines.next(line, &length)) {
        std::string_view rest = line;
        std::string_view word;
        // A blank line holds nothing to keep.
        if (!take_word(rest, word))
            continue;
        int layer = 0;
        // The order matters: scan_line fills layer, and only then can its range be checked, before
        // it serves as an index.
        if (length > kMaxLine || !scan_line(line, layer, word) || !valid(layer)) {
            ++lines_not_taken_;
            continue;
        }
        std::string name(word.substr(0, kMaxName));
        std::replace(name.begin(), name.end(), '@', ' ');
        name_[static_cast<std::size_t>(layer)] = std::move(name);
    }
}

std::string CLayerTable::WriteText() const {
    std::string out;
    for (int layer = 0; layer <= kMaxLayer; ++layer) {
        std::string name = name_[static_cast<std::size_t>(layer)];
        if (name.empty())
            continue;
        // A name must be a single word for the reader, so spaces travel as "@": layer 12 named
        // "Wall outer" is written as "12 Wall@outer ". An "@" typed in a name therefore comes back
        // as a space.
        std::replace(name.begin(), name.end(), ' ', '@');
        platform::format_append(out, "%d %s \n", layer, name.c_str());
    }
    return out;
}

} // namespace velmar
