// Base of the six object-definition tables: up to 99 named definitions in 100 slots, each with a
// layer (0: the current work layer), a base height and an object height, and the current
// definition that every accessor acts on.
//
// Definitions fill slots 0..count-1 without gaps; the slot after the last always exists and has
// an empty name. A derived table adds its fields as arrays of 100; its field table (the file
// format) lets the base move them when a definition is deleted. A table made without the
// Detached tag reads its file from the start directory when it is made and writes it when it is
// destroyed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "app/model/obj_def_file.h"
#include "app/model/table_file.h"

class QComboBox;

namespace velmar {

// Getter and setter of a derived field array for the current definition.
#define VELMAR_OBJDEF_FIELD(Type, Name, array)                                                     \
    Type Get##Name() const {                                                                       \
        return array[static_cast<std::size_t>(current_)];                                          \
    }                                                                                              \
    int Set##Name(Type value) {                                                                    \
        array[static_cast<std::size_t>(current_)] = value;                                         \
        return 1;                                                                                  \
    }

class CObjDefTable {
public:
    static constexpr int kSlots = 100;
    static constexpr int kMaxDefinitions = 99;
    template <class T>
    using Slots = std::array<T, kSlots>;

    CObjDefTable(const CObjDefTable&) = delete;
    CObjDefTable& operator=(const CObjDefTable&) = delete;

    // Appends a definition and makes it current; with prompt the user names it (the text
    // prompt). 1, or 0 when refused (with its message).
    int AddDefinition(int prompt);
    int GetCount() const { return count_; }
    std::string GetCurrentName() const { return names_[static_cast<std::size_t>(current_)]; }
    int GetCurrentIndex() const { return current_; }
    // Any slot 0..99 may become current, whatever the count; else message 59042 and 0.
    int SelectIndex(int index);
    // The first definition of exactly that name becomes current; 0 silently when none has it.
    int SelectByName(const std::string& name);
    // 0 with message 59041 when a definition already has the name.
    int RenameCurrent(const std::string& name);
    int ContainsName(const std::string& name) const;
    // Empties the box and adds the names in index order; 1.
    int FillComboBox(QComboBox* box) const;
    // Removes the current definition with all its fields (asking first with ask); 1, or 0 when
    // refused.
    int DeleteCurrent(int ask);
    // No definitions (names and fields stay in their slots); 1.
    int Clear();

    VELMAR_OBJDEF_FIELD(int, Layer, layer_)
    VELMAR_OBJDEF_FIELD(double, BaseHeight, base_height_)
    VELMAR_OBJDEF_FIELD(double, ObjectHeight, object_height_)

    // Reading and writing of the table's file text (the constructor and the destructor do it
    // with the file); nullopt stands for a missing file.
    void ReadText(std::optional<std::string_view> bytes);
    std::string WriteText() const;
    // Lines of the last text read that the table did not take; the file is then not written
    // over at exit, the table goes beside it.
    int LinesNotTaken() const { return lines_not_taken_; }

protected:
    CObjDefTable() = default;
    ~CObjDefTable() = default;

    // Sets the table's file format; attached, it reads the file now and writes it at WriteFile.
    void UseFormat(const DefFileFormat& format, bool attached);
    // Writes the file once if the table is attached (the derived destructors call it).
    void WriteFile();
    // Drops the last definition again, with an empty name (a refused definition of a file).
    void DropLast();

    Slots<std::string> names_{};
    int count_ = 0;
    int current_ = 0;
    Slots<int> layer_{};
    Slots<double> base_height_{};
    Slots<double> object_height_{};

private:
    friend std::string write_definitions(const CObjDefTable&, const DefFileFormat&);
    friend void read_definitions(CObjDefTable&, const DefFileFormat&,
                                 std::optional<std::string_view>);

    const DefFileFormat* format_ = nullptr;
    int lines_not_taken_ = 0;
    bool attached_ = false;
};

// Field-table entries of a derived table's field arrays: one value per slot, or six per slot (one
// per member line).
#define VELMAR_SLOT_FIELD(kind, Class, member)                                                     \
    DefField {                                                                                     \
        kind, [](CObjDefTable& t, int slot, int) -> void* {                                        \
            return slot_of(t, &Class::member, slot);                                               \
        }                                                                                          \
    }
#define VELMAR_MEMBER_FIELD(kind, Class, member)                                                   \
    DefField {                                                                                     \
        kind, [](CObjDefTable& t, int slot, int m) -> void* {                                      \
            return &(static_cast<Class&>(t)                                                        \
                         .member)[static_cast<std::size_t>(slot)][static_cast<std::size_t>(m)];    \
        }                                                                                          \
    }

// The field of a slot of a derived table's array member.
template <class Table, class T, std::size_t N>
void* slot_of(CObjDefTable& table, std::array<T, N> Table::*array, int slot) {
    return &(static_cast<Table&>(table).*array)[static_cast<std::size_t>(slot)];
}

} // namespace velmar
