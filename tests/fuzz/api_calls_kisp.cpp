// Calls of the script-interpreter and callback exports: registrations, variables, script texts
// from the bytes run through Kelvo_kisp_exec_string, element code, the message list, and inside
// a registered host function its argument block (also a block kept from an earlier call).
#include "api_calls_fuzz.h"

#include <string>

namespace velmar_fuzz::api {

namespace {

// The interpreter calls fuzz_function without a reader or a status, so kisp_calls leaves both here
// for it. The reader is set only while kisp_calls runs, and its null tells the function that the
// status pointer must not be used either.
Bytes* g_in = nullptr;
std::int32_t* g_status = nullptr;
// The block of the latest fuzz_function call that ran to its end. It is kept on purpose after that
// call is over, and is null until the first one.
kelvo_kisp_args* g_kept = nullptr;

// Texts that reach the registered functions and the built-ins, or the raw bytes.
std::string script_text(Bytes& in) {
    // The calls to Fz, Fd and Fb reach fuzz_function only after case 0 of kisp_calls has
    // registered a matching prototype, so their effect depends on the calls before.
    static const char* const parts[] = {
        "Fz(1, v);",
        "Fz(\"2.5\", v);",
        "VarDef(\"v\", 3, 30);",
        "VarDef(\"v\", 4, 40);",
        "Fd(1.5, \"x\", w);",
        "Nowhere();",
        "Fb();",
        "PickName(\"a\");",
        "Return();",
    };
    std::string text;
    // Kind 0 gives raw bytes only, 1 gives parts only, and 2 gives parts followed by raw bytes.
    // Parts number 1 to 4, since the loop includes zero, and raw bytes 0 to 47. With the input
    // used up all three reads are zero and the text is empty.
    const int kind = in.byte() % 3;
    if (kind != 0)
        for (int i = in.byte() % 4; i >= 0; --i)
            text += parts[in.byte() % std::size(parts)];
    if (kind != 1)
        for (int n = in.byte() % 48; n > 0; --n)
            text += static_cast<char>(in.byte());
    return text;
}

// Prototypes of the fuzzer's function; never the task callbacks' names, which a host registers
// with their own function types.
std::string prototype_text(Bytes& in) {
    // Besides full prototypes the table has a bare name, a variable argument list and a text
    // broken off before its closing bracket.
    static const char* const prototypes[] = {
        "void Fz(int n, string *out);",
        "void Fd(double d, string s, int *out);",
        "Fb",
        "void Fv(...);",
        "void Fz(int n",
    };
    if (in.byte() % 4 != 0)
        return prototypes[in.byte() % std::size(prototypes)];
    std::string text = script_text(in);
    // The names are looked for anywhere in the text, also behind a zero byte. A hit replaces the
    // whole text, because this target has only fuzz_function to register and its type would not
    // fit those callbacks.
    if (text.find("KvTimer") != std::string::npos || text.find("KvWorkP") != std::string::npos)
        return "Fb";
    return text;
}

std::int32_t scope_arg(Bytes& in) {
    static const std::int32_t scopes[] = {20, 30, 40, 90, 0, 25};
    return scopes[in.byte() % std::size(scopes)];
}

std::int32_t type_arg(Bytes& in) {
    static const std::int32_t types[] = {3, 4, 5, 0, 6, 10};
    return types[in.byte() % std::size(types)];
}

const char* name_arg(Bytes& in) {
    static const char* const names[] = {"v", "w", "Fz", "Fb", "OBJ", "HOME", "", nullptr};
    return names[in.byte() % std::size(names)];
}

// One argument-block call on the block.
void block_call(Bytes& in, kelvo_kisp_args* args, std::int32_t* status) {
    std::int32_t n = 0;
    double d = 0;
    const char* text = nullptr;
    // From -3 to 3, as the remainder keeps the sign: -5 % 4 is -1. It is read before the switch,
    // so cases that ignore it use up the same byte.
    const std::int32_t number = in.small() % 4;
    switch (in.byte() % 14) {
    case 0:
        Kelvo_kisp_cbs_argc(args, maybe(in, &n), status);
        break;
    case 1:
        Kelvo_kisp_cbs_typ_get(args, number, maybe(in, &n), status);
        break;
    case 2:
        Kelvo_kisp_cbs_str_get(args, number, maybe(in, &text), status);
        break;
    case 3:
        Kelvo_kisp_cbs_int_get(args, number, maybe(in, &n), status);
        break;
    case 4:
        Kelvo_kisp_cbs_dbl_get(args, number, maybe(in, &d), status);
        break;
    case 5:
        Kelvo_kisp_cbs_str_set(args, number, in.byte() % 2 ? "12.5" : nullptr, status);
        break;
    case 6:
        Kelvo_kisp_cbs_int_set(args, number, in.word(), status);
        break;
    case 7:
        Kelvo_kisp_cbs_dbl_set(args, number, in.real(), status);
        break;
    case 8:
        Kelvo_kisp_cbs_sts_get(args, maybe(in, &n), status);
        break;
    case 9:
        Kelvo_kisp_cbs_sts_set(args, in.small(), status);
        break;
    case 10: {
        const char* message = in.byte() % 2 ? "fz" : nullptr;
        Kelvo_kisp_cbs_error_add(args, message, in.small(), status);
        break;
    }
    case 11: {
        // The script can call fuzz_function again while this block is still in use, and that call
        // can come back here. The nesting ends with the input: once the bytes are used up,
        // fuzz_function reads 0 as its number of calls and returns.
        const std::string script = script_text(in);
        Kelvo_kisp_cbs_macro(args, script.c_str(), in.byte() % 4, status);
        break;
    }
    case 12: {
        const std::string script = script_text(in);
        Kelvo_kisp_exec_string(script.c_str(), in.byte() % 4, nullptr, 0, 0, status);
        break;
    }
    default: {
        const char* name = name_arg(in);
        Kelvo_kisp_var_set(name, "fz", 3, scope_arg(in), status);
        break;
    }
    }
}

// The fuzzer's registered function: a few calls on its own block, or on one kept from before.
void fuzz_function(std::uintptr_t, std::uintptr_t, kelvo_kisp_args* args) {
    // A registration can outlast the kisp_calls that made it, so the function may be called from
    // another export, when there is no reader to take bytes from.
    if (g_in == nullptr)
        return;
    // Between 0 and 3 calls. One block byte in five picks the kept block, which is null if no
    // earlier call has finished.
    for (int calls = g_in->byte() % 4; calls > 0; --calls) {
        kelvo_kisp_args* block = g_in->byte() % 5 == 0 ? g_kept : args;
        block_call(*g_in, block, g_status);
    }
    // Stored after the loop, so that during the loop g_kept means an earlier block or that of a
    // nested call, not this one.
    g_kept = args;
}

} // namespace

void kisp_calls(Bytes& in, const std::string& dir, std::int32_t* status) {
    (void)dir;
    // Set before the switch, because scripts and element code run below can enter fuzz_function at
    // once, and it then goes on reading from this same reader.
    g_in = &in;
    g_status = status;
    std::int32_t n = 0;
    std::int32_t t = 0;
    std::uintptr_t u = 0;
    const char* text = nullptr;
    const void* value = nullptr;
    kelvo_kisp_function fn = nullptr;
    switch (in.byte() % 13) {
    case 0: {
        const std::string prototype = prototype_text(in);
        const kelvo_kisp_function given = in.byte() % 4 == 0 ? nullptr : fuzz_function;
        const std::uintptr_t client = in.byte();
        Kelvo_kisp_callback_set(prototype.c_str(), given, client, scope_arg(in), status);
        break;
    }
    case 1: {
        const char* name = name_arg(in);
        kelvo_kisp_function* fn_out = maybe(in, &fn);
        std::uintptr_t* client_out = maybe(in, &u);
        std::int32_t* scope_out = maybe(in, &n);
        Kelvo_kisp_callback_get(name, fn_out, client_out, scope_out, maybe(in, &text), status);
        break;
    }
    case 2: {
        const char* name = name_arg(in);
        const std::int32_t type = type_arg(in);
        Kelvo_kisp_var_define(name, type, scope_arg(in), status);
        break;
    }
    case 3: {
        const std::int32_t i = in.word();
        const double d = in.real();
        const std::int32_t type = type_arg(in);
        // The pointer has to match the type handed over with it: 4 points to the integer, 5 to the
        // double, and the other types to a text. Both numbers live until the end of the case, so
        // the pointer is valid throughout the call.
        const void* given = type == 4   ? static_cast<const void*>(&i)
                            : type == 5 ? static_cast<const void*>(&d)
                                        : "text";
        const char* name = name_arg(in);
        given = maybe(in, given);
        Kelvo_kisp_var_set(name, given, type, scope_arg(in), status);
        break;
    }
    case 4: {
        // The scope goes in through the pointer to n, so it is set before the call; a null pointer
        // withholds it.
        n = scope_arg(in);
        const char* name = name_arg(in);
        const void** value_out = maybe(in, &value);
        std::int32_t* type_out = maybe(in, &t);
        Kelvo_kisp_var_get(name, value_out, type_out, maybe(in, &n), status);
        break;
    }
    case 5: {
        const std::string script = script_text(in);
        const std::int32_t flags = in.byte() % 4;
        Kelvo_kisp_exec_string(script.c_str(), flags, name_arg(in), 0, 0, status);
        break;
    }
    case 6: {
        const std::int32_t x = in.small();
        const std::int32_t y = in.small();
        const std::int32_t depth = in.small();
        // Event numbers run from 4000 to 4029: a byte of 95 gives 4005.
        const std::int32_t event = 4000 + in.byte() % 30;
        Kelvo_kisp_exec_code_by_pos(x, y, depth, event, in.byte() % 4, status);
        break;
    }
    case 7: {
        const char* name = in.byte() % 2 ? "a" : nullptr;
        const std::int32_t event = 4000 + in.byte() % 30;
        Kelvo_kisp_exec_code_by_name(name, event, in.byte() % 4, status);
        break;
    }
    case 8: {
        // Taken in a statement of its own, because C++ does not fix the order in which arguments
        // are evaluated and two reads inside one call could swap their bytes.
        const char** text_out = maybe(in, &text);
        Kelvo_kisp_error_get_first(text_out, maybe(in, &n), status);
        break;
    }
    case 9: {
        const char** text_out = maybe(in, &text);
        Kelvo_kisp_error_get_next(text_out, maybe(in, &n), status);
        break;
    }
    case 10:
        Kelvo_kisp_error_clear(status);
        break;
    default: {
        // Outside every call: a kept block or none.
        kelvo_kisp_args* block = in.byte() % 2 ? g_kept : nullptr;
        block_call(in, block, status);
        break;
    }
    }
    // The reader belongs to the caller and ends with the input, so a registered function called
    // later must find null here instead of an old address.
    g_in = nullptr;
}

} // namespace velmar_fuzz::api
