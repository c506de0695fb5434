// The shared library exports exactly the functions that kelvo.h declares: every declared function
// is in its dynamic symbol table, and no other function of the engine is.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

std::set<std::string> header_functions() {
    std::ifstream in(KELVO_HEADER_FILE);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comments and preprocessor lines hold no declarations.
    text = std::regex_replace(text, std::regex(R"(/\*[^*]*\*+([^/*][^*]*\*+)*/)"), " ");
    text = std::regex_replace(text, std::regex(R"((//|#)[^\n]*)"), " ");
    std::set<std::string> names;
    // "KELVO_API <return type> <name>(" with the return type possibly a pointer.
    std::regex declaration(R"(KELVO_API[^;(]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration);
         it != std::sregex_iterator(); ++it)
        names.insert((*it)[1].str());
    return names;
}

// Defined function symbols of the library's dynamic symbol table.
std::set<std::string> exported_functions() {
    std::string command =
        std::string("'") + VELMAR_NM + "' -D --defined-only '" + KELVO_LIBRARY_FILE + "'";
    std::set<std::string> names;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return names;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (!(fields >> address >> kind >> name))
            continue;
        if (kind == "T" || kind == "W" || kind == "i")
            names.insert(name);
    }
    EXPECT_EQ(::pclose(pipe), 0) << command;
    return names;
}

// Symbols that the toolchain, the C++ runtime or the sanitizers put into every shared library.
bool is_runtime_symbol(const std::string& name) {
    for (const char* prefix : {"__asan", "__ubsan", "__sanitizer", "__lsan", "__interceptor",
                               "__sancov", "__odr_asan", "_init", "_fini"})
        if (name.rfind(prefix, 0) == 0)
            return true;
    return false;
}

TEST(Exports, LibraryExportsExactlyTheHeaderFunctions) {
    const std::set<std::string> declared = header_functions();
    const std::set<std::string> exported = exported_functions();
    ASSERT_FALSE(declared.empty());
    for (const std::string& name : declared)
        EXPECT_TRUE(exported.count(name)) << name << " is declared but not exported";
    for (const std::string& name : exported)
        EXPECT_TRUE(declared.count(name) || is_runtime_symbol(name))
            << name << " is exported but not declared in kelvo.h";
}

// The engine's 318 functions and the eight geodesy functions, nothing more.
TEST(Exports, HeaderDeclaresEveryFunctionOnce) {
    std::ifstream in(KELVO_HEADER_FILE);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::size_t declarations = 0;
    for (std::size_t at = text.find("\nKELVO_API "); at != std::string::npos;
         at = text.find("\nKELVO_API ", at + 1))
        ++declarations;
    EXPECT_EQ(header_functions().size(), 327u);
    EXPECT_EQ(declarations, 327u);
}

TEST(Exports, HeaderDeclaresTheGeodesyFunctions) {
    const std::set<std::string> declared = header_functions();
    for (const char* name :
         {"Dvector_geo2utm", "Dchar_geo2utmstring", "Dint_utmzone", "Dchar_utmband",
          "Dvector_geo2platt", "Dvector_platt2geo", "Dvector_geo2mercat", "Dvector_mercat2geo"})
        EXPECT_TRUE(declared.count(name)) << name;
}

} // namespace
