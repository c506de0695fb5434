#include "app/model/obj_def_file.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/model/obj_def_table.h"
#include "app/res/resource_ids.h"
#include "platform/base/c_format.h"

namespace velmar {

namespace {

constexpr int kMembers = 6;

void show_text(int id, const char* text) {
    if (id != 0)
        show_message(id);
    else
        platform::appkit::message_box(QString::fromUtf8(text));
}

// Calls f(line, member) for each value line of a definition in file order.
template <class F>
void for_each_line(const DefFileFormat& format, F&& f) {
    for (const DefLine& line : format.lines) {
        if (line.per_member) {
            for (int m = 0; m < kMembers; ++m)
                f(line, m);
        } else {
            f(line, 0);
        }
    }
}

// "%d" and "%lf" (six decimals) as printf writes them in the C locale, without parsing a format
// for every field.
void append_number(std::string& out, int v) {
    char buf[16];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

void append_number(std::string& out, double v) {
    char buf[512]; // the longest "%lf" of a double: 309 digits, sign, point and six decimals
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 6);
    out.append(buf, r.ptr);
}

enum class Scan { ok, missing, bad, refuse };

// Scans one field from rest into its slot: missing when the line holds no more fields, bad when
// the field is not a finite number of its type (the remaining fields then keep their values),
// refuse for a word longer than the format allows.
Scan scan_field(std::string_view& rest, const DefField& field, void* target) {
    std::size_t used = 0;
    std::string_view word;
    std::string_view after = rest;
    if (!take_word(after, word))
        return Scan::missing;
    switch (field.kind) {
    case FieldKind::integer:
    case FieldKind::axis_line: {
        int v = 0;
        if (platform::scan_n(rest, &used, " %d", &v) != 1)
            return Scan::bad;
        if (field.kind == FieldKind::axis_line)
            v = v < 0 ? 0 : v > 5 ? 5 : v;
        *static_cast<int*>(target) = v;
        break;
    }
    case FieldKind::real: {
        double v = 0.0;
        if (platform::scan_n(rest, &used, " %lf", &v) != 1 || !std::isfinite(v))
            return Scan::bad;
        *static_cast<double*>(target) = v;
        break;
    }
    case FieldKind::word:
        if (word.size() > static_cast<std::size_t>(kMaxWordLength))
            return Scan::refuse;
        static_cast<std::string*>(target)->assign(word);
        rest = after;
        return Scan::ok;
    }
    rest.remove_prefix(used);
    return Scan::ok;
}

} // namespace

void copy_definition_fields(CObjDefTable& table, const DefFileFormat& format, int to, int from) {
    auto copy = [&](const DefField& f, int m) {
        switch (f.kind) {
        case FieldKind::integer:
        case FieldKind::axis_line:
            *static_cast<int*>(f.at(table, to, m)) = *static_cast<int*>(f.at(table, from, m));
            break;
        case FieldKind::real:
            *static_cast<double*>(f.at(table, to, m)) = *static_cast<double*>(f.at(table, from, m));
            break;
        case FieldKind::word:
            *static_cast<std::string*>(f.at(table, to, m)) =
                *static_cast<std::string*>(f.at(table, from, m));
            break;
        }
    };
    for_each_line(format, [&](const DefLine& line, int m) {
        for (const DefField& f : line.fields)
            copy(f, m);
    });
    for (const DefField& f : format.unstored)
        copy(f, 0);
}

void read_definitions(CObjDefTable& table, const DefFileFormat& format,
                      std::optional<std::string_view> bytes) {
    auto defaults = [&] {
        table.Clear();
        format.make_defaults(table);
    };
    table.lines_not_taken_ = 0;
    if (!bytes) {
        defaults();
        return;
    }
    table.Clear();
    LineReader lines(*bytes);
    std::string_view header;
    if (!lines.next(header)) {
        show_text(format.read_error_id, format.read_error_text);
        defaults();
        return;
    }
    std::string_view keyword;
    std::string_view rest = header;
    int index = 0;
    if (!take_word(rest, keyword) || platform::scan(rest, " %d", &index) != 1 ||
        keyword != format.keyword) {
        // None of the file's lines is taken: the defaults stand in for them.
        show_text(format.bad_header_id, format.bad_header_text);
        table.lines_not_taken_ = count_lines(*bytes);
        report_lines_not_taken(format.file_name, table.lines_not_taken_);
        defaults();
        return;
    }

    // Lines not taken are counted: those of definitions beyond the most the table holds or
    // refused, a name already present and a value that is not a number of its field.
    int& not_taken = table.lines_not_taken_;
    std::string_view name;
    while (lines.next(name)) {
        if (table.GetCount() >= CObjDefTable::kMaxDefinitions) {
            ++not_taken;
            for_each_line(format, [&](const DefLine&, int) {
                std::string_view skipped;
                if (lines.next(skipped))
                    ++not_taken;
            });
            continue;
        }
        table.AddDefinition(0);
        const int slot = table.GetCurrentIndex();
        // A name already present leaves the definition nameless.
        std::string& slot_name = table.names_[static_cast<std::size_t>(slot)];
        slot_name.clear();
        const bool duplicate = !name.empty() && table.ContainsName(std::string(name));
        if (!duplicate)
            slot_name = name;
        int read = 1;
        int bad = 0;
        bool ended = false;
        bool refused = false;
        for_each_line(format, [&](const DefLine& line, int m) {
            std::string_view values;
            if (ended || !lines.next(values)) {
                ended = true;
                return;
            }
            ++read;
            for (const DefField& f : line.fields) {
                const Scan s = scan_field(values, f, f.at(table, slot, m));
                if (s == Scan::refuse)
                    refused = true;
                if (s == Scan::bad)
                    ++bad;
                if (s != Scan::ok)
                    break;
            }
        });
        if (refused) {
            // None of the definition's lines is kept.
            table.DropLast();
            not_taken += read;
        } else {
            not_taken += bad + (duplicate ? 1 : 0);
        }
    }

    if (not_taken > 0)
        report_lines_not_taken(format.file_name, not_taken);
    if (table.GetCount() == 0) {
        if (not_taken == 0)
            show_text(format.read_error_id, format.read_error_text);
        defaults();
        return;
    }
    if (index < 0 || index >= table.GetCount()) {
        show_message(res::IDS_OBJDEF_BAD_INDEX);
        index = table.GetCount() - 1;
    }
    table.SelectIndex(index);
}

std::string write_definitions(const CObjDefTable& table, const DefFileFormat& format) {
    auto& t = const_cast<CObjDefTable&>(table); // the field table reads through it only
    std::string out;
    platform::format_append(out, "%s %d\n", format.keyword, table.GetCurrentIndex());
    for (int slot = 0; slot < table.GetCount(); ++slot) {
        out += t.names_[static_cast<std::size_t>(slot)];
        out += '\n';
        for_each_line(format, [&](const DefLine& line, int m) {
            bool first = true;
            for (const DefField& f : line.fields) {
                if (!first)
                    out += ' ';
                first = false;
                const void* v = f.at(t, slot, m);
                switch (f.kind) {
                case FieldKind::integer:
                case FieldKind::axis_line:
                    append_number(out, *static_cast<const int*>(v));
                    break;
                case FieldKind::real:
                    append_number(out, *static_cast<const double*>(v));
                    break;
                case FieldKind::word:
                    out += *static_cast<const std::string*>(v);
                    break;
                }
            }
            out += line.trailing_blank ? " \n" : "\n";
        });
    }
    return out;
}

} // namespace velmar
