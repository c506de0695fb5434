// The grammars of calls and prototypes, and the position report of scanner and parser errors.
#include "engine/script/kisp.h"
#include "platform/base/c_format.h"

#include <algorithm>

namespace kelvo {

namespace {

// The value type a type token declares, 0 for none.
int token_type(int token) {
    switch (token) {
    case KV_TK_VOID:
        return KV_VT_VOID;
    case KV_TK_ELLIPSIS:
        return KV_VT_VARARGS;
    case KV_TK_STRING:
        return KV_VT_STRING;
    case KV_TK_INT:
        return KV_VT_INT;
    case KV_TK_DOUBLE:
        return KV_VT_DOUBLE;
    default:
        return 0;
    }
}

// Reports the position first and the text after it, so the excerpt stands above the complaint.
// KV_KISP_ERROR comes back even without a message list, which lets every caller write "return
// fail(...)"; lx.error then keeps its value, because only kisp_report_position clears it.
int fail(kv_kisp_lexer& lx, kv_kisp_msg_list* messages, const std::string& text) {
    if (messages != nullptr) {
        kisp_report_position(lx, messages);
        kisp_msg_add(messages, text, KV_KISP_ERROR);
    }
    return KV_KISP_ERROR;
}

std::string too_many() {
    return platform::format("too many parameter (max=%d)", KV_KISP_MAX_ARGS);
}

} // namespace

// Adds up to three messages: a pending scanner error, the excerpt of the source line, and a
// pointer line under it. The scanner error is cleared once reported, so a later report on the same
// lexer does not repeat it. Without the quote flag the excerpt and pointer give way to a bare line
// and column.
void kisp_report_position(kv_kisp_lexer& lx, kv_kisp_msg_list* messages) {
    if (messages == nullptr)
        return;
    if (lx.error != 0) {
        switch (lx.error) {
        case KV_SCAN_STRING_OPEN:
            kisp_msg_add(messages, "string-const not closed", 0);
            break;
        case KV_SCAN_COMMENT_OPEN:
            kisp_msg_add(messages, "comment not closed", 0);
            break;
        case KV_SCAN_NO_MEMORY:
            kisp_msg_add(messages, "out of memory while scanning", 0);
            break;
        default:
            kisp_msg_add(messages, platform::format("parser-error (%d)", lx.error), 0);
            break;
        }
        lx.error = 0;
    }
    if (!lx.quote) {
        kisp_msg_add(messages, platform::format("line:%2d col:%2d ", lx.token_line, lx.token_col),
                     0);
        return;
    }
    const std::string_view t = lx.text;
    // Clamped to the text size, so a token position behind the text yields an empty excerpt
    // instead of an out-of-range substr.
    const std::size_t line_start = std::min(lx.token_line_start, t.size());
    std::size_t line_end = t.find('\n', line_start);
    if (line_end == std::string_view::npos)
        line_end = t.size();
    // Columns count from 1; a zero or negative one is taken as 1, because the unsigned "col - 1"
    // below would wrap.
    const std::size_t col = static_cast<std::size_t>(lx.token_col > 0 ? lx.token_col : 1);
    std::size_t start = line_start;
    // A far column moves the window to start 40 characters before the token. In a one-line text of
    // 200 characters, column 100 gives start 59: "... " and 60 characters are shown, and the caret
    // follows 4 + 40 dashes.
    if (col > 60) {
        start = line_start + col - 1 - 40;
        // No later than 61 characters before the end of the text.
        if (t.size() >= 61 && start > t.size() - 61)
            start = std::max(line_start, t.size() - 61);
    }
    const bool cut_front = start > line_start;
    const std::size_t shown = std::min<std::size_t>(60, line_end > start ? line_end - start : 0);
    const bool more = start + shown < line_end;
    kisp_msg_add(messages,
                 platform::format("%s%s%s", cut_front ? "... " : "",
                                  std::string(t.substr(start, shown)).c_str(), more ? " ..." : ""),
                 0);
    std::string pointer = cut_front ? "----" : "";
    // Cannot wrap: start is the line start, 40 characters before the token, or a place pulled back
    // from there, so it never lies behind the token. The four dashes added for a cut front match
    // the width of "... ".
    const std::size_t before = col - 1 - (start - line_start);
    pointer.append(before, '-');
    pointer += "^ ";
    const std::string position = platform::format("line:%2d col:%2d ", lx.token_line, lx.token_col);
    // The position overwrites the leading dashes when more than four characters of the pointer
    // remain after it, otherwise it follows the caret. With a position of 15 characters, column 5
    // gives "----^ line: 3 col: 5 ", while column 30 keeps 14 dashes between position and caret.
    // Either way the caret stays in its column.
    if (pointer.size() > position.size() + 4)
        pointer.replace(0, position.size(), position);
    else
        pointer += position;
    kisp_msg_add(messages, pointer, 0);
}

// Reads one call "name(arg, ...);" and stops right after the semicolon without asking for the end
// of the text, so the same lexer can go on with the next call. On an error, name and args may
// already be partly filled and must not be used.
int kisp_parse_call(kv_kisp_lexer& lx, std::string& name, kv_kisp_args& args,
                    kv_kisp_msg_list* messages) {
    args.count = 0;
    if (kisp_lex(lx) != KV_TK_IDENT || lx.value.size() > KV_KISP_NAME_MAX)
        return fail(lx, messages, "function_name expected");
    name.assign(lx.value);
    if (kisp_lex(lx) != KV_TK_LPAREN)
        return fail(lx, messages, "( expected");
    int token = kisp_lex(lx);
    if (token != KV_TK_RPAREN) {
        while (true) {
            // This also refuses a trailing comma: in "f(1,);" the token after the comma is ")",
            // which is accepted only directly after "(".
            if (token != KV_TK_IDENT && token != KV_TK_INT_CONST && token != KV_TK_DOUBLE_CONST &&
                token != KV_TK_STRING_CONST)
                return fail(lx, messages, "constant or variable expected");
            // Tested before the slot is taken, so exactly KV_KISP_MAX_ARGS arguments fit and the
            // index stays inside the array.
            if (args.count == KV_KISP_MAX_ARGS)
                return fail(lx, messages, too_many());
            kv_kisp_arg& arg = args.args[static_cast<std::size_t>(args.count++)];
            // Only the count is reset between calls, so a slot may still hold an argument of an
            // earlier call; each field is cleared before the new value goes in.
            arg.var_name.clear();
            arg.s.clear();
            arg.var_type = 0;
            arg.var_scope = 0;
            arg.output = 0;
            arg.i = 0;
            arg.d = 0.0;
            switch (token) {
            case KV_TK_IDENT:
                // Type 0 together with a var_name marks a variable, whose value type the grammar
                // cannot tell; constants carry their type and value at once.
                arg.type = 0;
                arg.var_name.assign(lx.value);
                break;
            case KV_TK_INT_CONST:
                arg.type = KV_VT_INT;
                arg.i = lx.ivalue;
                break;
            case KV_TK_DOUBLE_CONST:
                arg.type = KV_VT_DOUBLE;
                arg.d = lx.dvalue;
                break;
            default:
                arg.type = KV_VT_STRING;
                arg.s.assign(lx.value);
                break;
            }
            token = kisp_lex(lx);
            if (token == KV_TK_RPAREN)
                break;
            if (token != KV_TK_COMMA)
                return fail(lx, messages, ", or ) expected");
            token = kisp_lex(lx);
        }
    }
    if (kisp_lex(lx) != KV_TK_SEMICOLON)
        return fail(lx, messages, "; expected");
    return KV_KISP_OK;
}

// Accepts two forms: a bare name, which leaves return_type and count at 0, or a full "type
// name(params);". Unlike kisp_parse_call it owns its lexer and demands that nothing follows. After
// a failure proto may be half filled.
int kisp_parse_prototype(std::string_view text, kv_kisp_prototype& proto,
                         kv_kisp_msg_list* messages) {
    proto = kv_kisp_prototype{};
    kv_kisp_lexer lx;
    kisp_lexer_init(lx, text);
    int token = kisp_lex(lx);
    if (token == KV_TK_IDENT) {
        std::string name = lx.value;
        // The error field is tested along with the end token, so a text whose scan went wrong at
        // its end is refused too.
        if (kisp_lex(lx) != KV_TK_END || lx.error != 0)
            return fail(lx, messages, "no extra token allowed / type expected");
        if (name.size() > KV_KISP_NAME_MAX)
            return fail(lx, messages, "function_name expected");
        proto.name = std::move(name);
        return KV_KISP_OK;
    }
    proto.return_type = token_type(token);
    if (proto.return_type == 0)
        return fail(lx, messages, "type-identifier expected");
    if (kisp_lex(lx) != KV_TK_IDENT || lx.value.size() > KV_KISP_NAME_MAX)
        return fail(lx, messages, "function_name expected");
    proto.name = lx.value;
    if (kisp_lex(lx) != KV_TK_LPAREN)
        return fail(lx, messages, "( expected");
    token = kisp_lex(lx);
    if (token != KV_TK_RPAREN) {
        while (true) {
            // An ellipsis must be the last parameter: a comma after it leads into another round,
            // which stops here. The count test keeps the first round from indexing -1.
            if (proto.count > 0 &&
                proto.params[static_cast<std::size_t>(proto.count - 1)].type == KV_VT_VARARGS)
                return fail(lx, messages, ") expected");
            if (proto.count == KV_KISP_MAX_ARGS)
                return fail(lx, messages, too_many());
            kv_kisp_param& param = proto.params[static_cast<std::size_t>(proto.count)];
            // A parameter without a type is an int, and the identifier is its name. If a second
            // identifier follows, as in "a b", it replaces the name and the type stays int.
            if (token == KV_TK_IDENT) {
                param.type = KV_VT_INT;
                param.name = lx.value;
            } else {
                param.type = token_type(token);
                if (param.type == 0)
                    return fail(lx, messages, "type-identifier expected");
            }
            // Counted only once the type is settled, so an entry within count has a non-zero type;
            // the star and the name are optional and are added to the same entry afterwards.
            ++proto.count;
            token = kisp_lex(lx);
            if (token == KV_TK_STAR) {
                param.pointer = 1;
                token = kisp_lex(lx);
            }
            if (token == KV_TK_IDENT) {
                param.name = lx.value;
                token = kisp_lex(lx);
            }
            if (token == KV_TK_RPAREN)
                break;
            if (token != KV_TK_COMMA)
                return fail(lx, messages, ", or ) expected");
            token = kisp_lex(lx);
        }
    }
    if (kisp_lex(lx) != KV_TK_SEMICOLON)
        return fail(lx, messages, "; expected");
    if (kisp_lex(lx) != KV_TK_END || lx.error != 0)
        return fail(lx, messages, "no extra token allowed");
    return KV_KISP_OK;
}

} // namespace kelvo
