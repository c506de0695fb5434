// Executing a script text call by call: lookup of the function, argument checks and casts, the
// call, write-back of output parameters, the nesting limit, the step budget and the trace; the
// registration of functions by prototype and the argument accessors of called functions.
#include "engine/script/kisp.h"
#include "engine/script/kisp_internal.h"
#include "platform/base/c_format.h"
#include "platform/base/numeric.h"

#include <memory>
#include <new>

namespace kelvo {

namespace {

// Runs the calls of a script text in order until the text ends, a message is recorded or the
// frame's stop mark is set. execute() guards the frame, the nesting depth and the step count, then
// hands the text to an executor, which loads variables into argument slots, casts them to the
// declared types, invokes the callback and stores output slots back. Callbacks reach the same
// slots through the kisp_args accessors. The frame's message list is the shared error state: a
// single entry ends the run. The step budget below is one value for the whole process.
std::int64_t step_budget = KV_KISP_STEP_BUDGET;

// What Variable_get_cb reports for one name. The members start as null or zero, and a prototype
// that is null after a successful lookup marks an entry that scripts may not call.
struct callee {
    kv_var_fn function = nullptr;
    std::uintptr_t client = 0;
    int count = 0;
    kv_cb_params* params = nullptr;
    const char* prototype = nullptr;
};

// Casts the slot to the type; false when the pair cannot be cast.
bool cast_slot(kv_kisp_arg& arg, int type) {
    if (arg.type == type)
        return true;
    switch (arg.type) {
    case KV_VT_STRING:
        // The text readers want the whole text to be a number and write their result only then, so
        // a failed cast leaves the slot as it was. For an int, "12" gives 12, while "12.5" and
        // "12x" are refused.
        if (type == KV_VT_INT && kisp_text_to_int(arg.s, arg.i)) {
            arg.type = type;
            return true;
        }
        if (type == KV_VT_DOUBLE && kisp_text_to_double(arg.s, arg.d)) {
            arg.type = type;
            return true;
        }
        return false;
    case KV_VT_INT:
        if (type == KV_VT_STRING)
            arg.s = platform::format("%d", arg.i);
        else if (type == KV_VT_DOUBLE)
            arg.d = arg.i;
        else
            return false;
        arg.type = type;
        return true;
    case KV_VT_DOUBLE:
        // %g keeps six significant digits, so the double 1234567 reaches a string parameter as
        // 1.23457e+06.
        if (type == KV_VT_STRING)
            arg.s = platform::format("%g", arg.d);
        else if (type == KV_VT_INT)
            arg.i = platform::trunc_sat<std::int32_t>(arg.d);
        else
            return false;
        arg.type = type;
        return true;
    default:
        return false;
    }
}

// Points into the slot itself, so the result holds only while the slot is unchanged. A type that
// is neither string nor int is taken as a double; write_back() has cast the slot to one of the
// three types before it asks.
const void* slot_value(const kv_kisp_arg& arg) {
    switch (arg.type) {
    case KV_VT_STRING:
        return arg.s.c_str();
    case KV_VT_INT:
        return &arg.i;
    default:
        return &arg.d;
    }
}

// Adds the message and, when given, the prototype text with code 0.
void add(kv_kisp_frame* frame, const std::string& text, const char* prototype = nullptr,
         int code = KV_KISP_ERROR) {
    kisp_msg_add(frame->messages, text, code);
    if (prototype != nullptr)
        kisp_msg_add(frame->messages, prototype, 0);
}

// The argument as the trace shows it.
void trace_arg(std::string& line, const kv_kisp_arg& arg) {
    if (!arg.var_name.empty()) {
        line += arg.var_name;
        line += '=';
    }
    switch (arg.type) {
    case KV_VT_STRING: {
        // Works on a copy of at most 40 bytes. Control characters become blanks, so that a text
        // with line breaks still takes a single trace line.
        std::string shown = arg.s.substr(0, 40);
        for (char& c : shown)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
                c = ' ';
        if (arg.s.size() > 40)
            shown += " ...";
        line += '"';
        line += shown;
        line += '"';
        break;
    }
    case KV_VT_INT:
        platform::format_append(line, "%d", arg.i);
        break;
    case KV_VT_DOUBLE:
        platform::format_append(line, "%g", arg.d);
        break;
    default:
        platform::format_append(line, "?? ArgTyp=%d", arg.type);
        break;
    }
}

// State of one pass over one text. A nested run gets an executor of its own, while depth, steps
// and the running frame live in the context that both share.
class executor {
public:
    executor(kv_kisp_frame* frame, int flags)
        : frame_(frame), ctx_(frame->context), flags_(flags) {}

    // Tests the message list before each call, so a frame that arrives with messages runs nothing.
    // With KV_EXEC_PARSE_ONLY the calls are parsed but not made.
    void run(std::string_view text, bool file) {
        kisp_lexer_init(lx_, text);
        // Must follow kisp_lexer_init, which replaces the whole lexer and this flag with it.
        lx_.quote = !file;
        const bool execute = (flags_ & KV_EXEC_PARSE_ONLY) == 0;
        while (frame_->messages->count == 0 && frame_->stop == 0) {
            // Looks one token ahead to tell the end of the text from the start of another call;
            // the token then goes back so that kisp_parse_call sees it.
            if (kisp_lex(lx_) == KV_TK_END)
                break;
            kisp_lex_push_back(lx_);
            if (kisp_parse_call(lx_, name_, args_, frame_->messages) != KV_KISP_OK)
                break;
            lx_.quote = true;
            if (execute)
                call();
        }
        // A scanner error is delivered as KV_TK_END and leaves the loop like a normal end;
        // lx_.error tells the two apart.
        if (lx_.error != 0)
            kisp_report_position(lx_, frame_->messages);
        // The closing lines belong to the heading that trace() prints, so they appear only if a
        // call was traced.
        if (header_) {
            kisp_msg_list_print(frame_->messages, "trace");
            kisp_debug_print(std::string(50, '-') + "\n");
        }
    }

private:
    // Takes the parsed name_ and args_ through lookup, checks, callback and write-back. A step
    // that fails leaves a message and returns, which ends the loop in run().
    void call() {
        // Counted before the test: with a budget of 3 the third call still runs and the fourth is
        // refused. The count is kept in the context, so nested runs draw on the same budget.
        if (++ctx_->steps > step_budget) {
            kisp_step_limit_report(frame_);
            return;
        }
        callee fn;
        int status = Variable_get_cb(ctx_->store, name_, &fn.function, &fn.client, &fn.count,
                                     &fn.params, &fn.prototype);
        // The context's own store comes first, so a function there hides one of the same name in
        // the global store. Any failure of the first lookup leads to the second, whose status is
        // the one reported.
        if (status != KV_VAR_OK) {
            kv_var_store* global = Variable_store_global();
            status = global != nullptr ? Variable_get_cb(global, name_, &fn.function, &fn.client,
                                                         &fn.count, &fn.params, &fn.prototype)
                                       : KV_VAR_NOT_FOUND;
        }
        if (status != KV_VAR_OK) {
            add(frame_,
                platform::format("function %s not declared/not found (%d)", name_.c_str(), status));
            return;
        }
        // kisp_function_register passes a null prototype text for a function without a return
        // type; such an entry is refused here.
        if (fn.prototype == nullptr) {
            add(frame_, platform::format("callback %s is no Kisp-function", name_.c_str()));
            return;
        }
        if (fn.count == 0 && args_.count > 0) {
            add(frame_, "no parameter allowed, prototype is", fn.prototype);
            return;
        }
        // The order matters: check_parameters() compares slot types, and a slot that names a
        // variable takes on the variable's type in fetch_variables().
        if (!fetch_variables(fn) || !check_parameters(fn))
            return;
        invoke(fn);
        // After a message from the callback the output slots are not stored, even if the callback
        // changed them.
        if (frame_->messages->count == 0)
            write_back(fn);
    }

    // Fills each slot that names a variable with a typed copy of its value; slots without a name
    // hold constants and are passed over. The callback therefore works on copies, not on the
    // variables.
    bool fetch_variables(const callee& fn) {
        for (int i = 0; i < args_.count; ++i) {
            kv_kisp_arg& arg = args_.args[static_cast<std::size_t>(i)];
            if (arg.var_name.empty())
                continue;
            const void* value = nullptr;
            int type = 0;
            int scope = 0;
            const int status = kisp_var_find(ctx_, frame_, KV_SL_SEARCH, arg.var_name,
                                             KV_KISP_VAR_FLAGS, &value, &type, &scope);
            if (status == KV_VAR_NOT_FOUND || status == KV_VAR_NULL) {
                add(frame_, platform::format("parm %d: variable %s unkown (%d)", i + 1,
                                             arg.var_name.c_str(), status));
                return false;
            }
            if (status != KV_VAR_OK ||
                (type != KV_VT_STRING && type != KV_VT_INT && type != KV_VT_DOUBLE)) {
                add(frame_,
                    platform::format("parm %d: variable %s invalid type(%d), prototype is", i + 1,
                                     arg.var_name.c_str(), type),
                    fn.prototype);
                return false;
            }
            arg.type = type;
            // The cast to the parameter's type may change arg.type, so the variable's own type is
            // kept apart for write_back(), together with the scope in which the search found it.
            arg.var_type = type;
            arg.var_scope = scope;
            if (type == KV_VT_STRING)
                arg.s.assign(static_cast<const char*>(value));
            else if (type == KV_VT_INT)
                arg.i = *static_cast<const std::int32_t*>(value);
            else
                arg.d = *static_cast<const double*>(value);
        }
        return true;
    }

    // Walks parameters and arguments side by side up to the longer count; the side that runs out
    // counts as type 0. With two int parameters, a call with one int meets int against 0 at i = 1
    // and reports parameter 2 as expected; a call with three meets 0 against int at i = 2 and
    // reports parameter 3 as not expected.
    bool check_parameters(const callee& fn) {
        const int n = fn.count > args_.count ? fn.count : args_.count;
        for (int i = 0; i < n && i < KV_KISP_MAX_ARGS; ++i) {
            const kv_cb_param* param =
                i < fn.count ? &(*fn.params)[static_cast<std::size_t>(i)] : nullptr;
            const int ptype = param != nullptr ? static_cast<int>(param->word1) : 0;
            // A varargs parameter ends the checks: the arguments from here on are passed with the
            // types they have.
            if (ptype == KV_VT_VARARGS)
                break;
            kv_kisp_arg* arg = i < args_.count ? &args_.args[static_cast<std::size_t>(i)] : nullptr;
            if (arg != nullptr) {
                // word2 is the pointer mark of the prototype. An output parameter needs a variable
                // to store into, so a constant is refused.
                arg->output = param != nullptr && param->word2 != 0 ? 1 : 0;
                if (arg->output != 0 && arg->var_name.empty()) {
                    add(frame_, platform::format("parm %d must be a variable, prototype is", i + 1),
                        fn.prototype);
                    return false;
                }
            }
            const int atype = arg != nullptr ? arg->type : 0;
            // A void parameter takes an argument of any type without a cast, and also a missing
            // one.
            if (ptype == atype || ptype == KV_VT_VOID)
                continue;
            if (param == nullptr) {
                add(frame_, platform::format("parameter %d not expected, prototype is", i + 1),
                    fn.prototype);
                return false;
            }
            if (arg == nullptr) {
                add(frame_, platform::format("parameter %d expected, prototype is", i + 1),
                    fn.prototype);
                return false;
            }
            // Only the slot is cast. A string variable holding "5" reaches an int output parameter
            // as 5, and write_back() turns the result into a string again.
            if (!cast_slot(*arg, ptype)) {
                add(frame_,
                    platform::format("type-difference/cast-error in parm %d, prototype is", i + 1),
                    fn.prototype);
                return false;
            }
        }
        return true;
    }

    // Publishes the frame and its slots for the time of the callback and then puts the former
    // values back. If the callback executes another script on this context, the outer call finds
    // its own frame and slots again afterwards.
    void invoke(const callee& fn) {
        // A name registered without code is no script error: it is noted in the debug print, no
        // message is added and the script goes on.
        if (fn.function == nullptr) {
            kisp_debug_print(platform::format("Aufruf von %s, fu_ptr==NULL\n", name_.c_str()));
            return;
        }
        kv_kisp_frame* saved = ctx_->running;
        kv_kisp_args* saved_args = frame_->args;
        ctx_->running = frame_;
        frame_->args = &args_;
        args_.frame = frame_;
        args_.name = name_;
        // Cleared first, so that trace() finds the bit set only if that happened during this call.
        frame_->flags &= ~1;
        // The pointer was stored as a kv_var_fn; it has to be cast back to its real type before it
        // may be called.
        reinterpret_cast<kv_kisp_callback>(fn.function)(ctx_->client, fn.client, &args_);
        // Traced ahead of write_back(), so the line shows the slots as the callback left them.
        trace();
        frame_->args = saved_args;
        ctx_->running = saved;
        if (frame_->messages->count > 0)
            kisp_report_position(lx_, frame_->messages);
    }

    // At KV_TR_ERROR a call is shown if there is a message, or if bit 0 is set and the status is
    // not zero. The bit keeps a status left by an earlier call from being shown again. From
    // KV_TR_ALL upward each call is shown.
    void trace() {
        const std::intptr_t level = ctx_->trace_level;
        const bool show =
            level >= KV_TR_ALL ||
            (level >= KV_TR_ERROR &&
             (frame_->messages->count > 0 || ((frame_->flags & 1) != 0 && frame_->status != 0)));
        frame_->flags &= ~1;
        if (!show)
            return;
        // The heading waits for the first call that is shown, so a run without one prints no trace
        // at all.
        if (!header_) {
            header_ = true;
            kisp_debug_print(
                platform::format("Kisp_execute ce_name(%s) (execflag=0x%02X)------------------\n",
                                 frame_->name.empty() ? "<empty>" : frame_->name.c_str(), flags_));
        }
        std::string line =
            platform::format("%2dr %4ds ", static_cast<int>(ctx_->depth), frame_->status);
        line += name_;
        line += " (";
        for (int i = 0; i < args_.count; ++i) {
            if (i > 0)
                line += ", ";
            trace_arg(line, args_.args[static_cast<std::size_t>(i)]);
        }
        line += ");\n";
        kisp_debug_print(line);
    }

    // Casts each output slot to its variable's type and stores it in the scope where the variable
    // was found. If the callback put 2.7 into the slot of an int variable, the variable becomes 2.
    // The first failure ends the loop; variables stored before it keep their new values.
    void write_back(const callee& fn) {
        for (int i = 0; i < args_.count; ++i) {
            kv_kisp_arg& arg = args_.args[static_cast<std::size_t>(i)];
            if (arg.output == 0 || arg.var_name.empty())
                continue;
            if (arg.var_type != KV_VT_STRING && arg.var_type != KV_VT_INT &&
                arg.var_type != KV_VT_DOUBLE) {
                add(frame_,
                    platform::format("parm %d: variable %s invalid type(%d), prototype is", i + 1,
                                     arg.var_name.c_str(), arg.var_type),
                    fn.prototype);
                return;
            }
            if (!cast_slot(arg, arg.var_type)) {
                add(frame_,
                    platform::format("type-difference/cast-error in parm %d, prototype is", i + 1),
                    fn.prototype);
                return;
            }
            const int status = kisp_var_set(ctx_, frame_, arg.var_scope, arg.var_name,
                                            KV_KISP_VAR_FLAGS, slot_value(arg), arg.type, nullptr);
            if (status != KV_VAR_OK) {
                add(frame_,
                    platform::format("parm %d: error at var_set %s (%d), prototype is", i + 1,
                                     arg.var_name.c_str(), status),
                    fn.prototype);
                return;
            }
        }
    }

    kv_kisp_frame* frame_;
    kv_kisp_context* ctx_;
    int flags_;
    bool header_ = false;
    // Holds only a view of the text, which must outlive the executor.
    kv_kisp_lexer lx_;
    std::string name_;
    // Refilled by kisp_parse_call for each call; frame_->args points here during the callback.
    kv_kisp_args args_;
};

// Searches the whole list, since the entry need not be the first or last. One is enough to make
// execute() return KV_KISP_NO_MEMORY instead of KV_KISP_ERROR.
bool has_out_of_memory(const kv_kisp_msg_list* list) {
    for (int i = 0; i < list->count; ++i)
        if (list->entries[static_cast<std::size_t>(i)].code == KV_KISP_NO_MEMORY)
            return true;
    return false;
}

// Arguments are numbered from 1: with a count of 2, n = 1 and n = 2 pass, while 0 and 3 give null.
// The accessors then index with n - 1.
kv_kisp_args* checked(kv_kisp_args* args, int n) {
    return args != nullptr && n >= 1 && n <= args->count ? args : nullptr;
}

} // namespace

namespace {

// The result is taken from the message list alone, so messages present before the call also make
// it an error.
int execute(kv_kisp_frame* frame, std::string_view text, int flags, bool file) {
    if (frame == nullptr || frame->context == nullptr || frame->messages == nullptr)
        return KV_KISP_NO_FRAME;
    kv_kisp_context* ctx = frame->context;
    kisp_context_enter(ctx);
    // Only the outermost run starts the count anew; if nested runs did so too, a script could
    // exceed its budget by nesting.
    if (ctx->depth == 0)
        ctx->steps = 0;
    // Raised before the test and lowered again below on the refused path too, which keeps the
    // depth balanced for the caller.
    ++ctx->depth;
    if (ctx->depth > KV_KISP_MAX_DEPTH) {
        add(frame, platform::format("too many rekursions (cnt=%d)", static_cast<int>(ctx->depth)));
    } else {
        try {
            std::string copy;
            // The run then reads a private copy, so the caller's text may change while callbacks
            // run. The copy is declared before the executor and therefore outlives it.
            if ((flags & KV_EXEC_COPY) != 0) {
                copy.assign(text.substr(0, text.find('\0')));
                text = copy;
            }
            // Kept on the heap, so that a nesting level does not add the lexer and the argument
            // slots to the stack.
            auto exec = std::make_unique<executor>(frame, flags);
            exec->run(text, file);
        } catch (const std::bad_alloc&) {
            add(frame, "out of memory", nullptr, KV_KISP_NO_MEMORY);
        }
    }
    --ctx->depth;
    int status = KV_KISP_OK;
    if (frame->messages->count > 0)
        status = has_out_of_memory(frame->messages) ? KV_KISP_NO_MEMORY : KV_KISP_ERROR;
    kisp_context_leave(ctx);
    return status;
}

} // namespace

int Kisp_execute(kv_kisp_frame* frame, std::string_view text, int flags) {
    return execute(frame, text, flags, false);
}

int kisp_execute_file(kv_kisp_frame* frame, std::string_view text) {
    return execute(frame, text, 0, true);
}

// Stores the function under the name found in its prototype. A parse error returns KV_KISP_ERROR,
// a store error the store's own status.
int kisp_function_register(kv_var_store* store, std::string_view prototype,
                           kv_kisp_callback function, std::uintptr_t client,
                           kv_kisp_msg_list* messages) {
    kv_kisp_prototype proto;
    if (kisp_parse_prototype(prototype, proto, messages) != KV_KISP_OK)
        return KV_KISP_ERROR;
    kv_cb_params params{};
    for (int i = 0; i < proto.count; ++i) {
        const kv_kisp_param& p = proto.params[static_cast<std::size_t>(i)];
        kv_cb_param& slot = params[static_cast<std::size_t>(i)];
        // check_parameters() reads these two back as the parameter's type and its output mark.
        slot.word1 = p.type;
        slot.word2 = p.pointer;
        if (!p.name.empty())
            slot.text = p.name;
    }
    const bool bare = proto.return_type == 0;
    // A string_view need not end in NUL, so c_str() below needs a string of its own.
    const std::string text(prototype.substr(0, prototype.find('\0')));
    const int status = Variable_set_cb(store, proto.name, reinterpret_cast<kv_var_fn>(function),
                                       client, proto.count, &params, bare ? nullptr : text.c_str());
    if (status != KV_VAR_OK && messages != nullptr) {
        kisp_msg_add(messages, platform::format("Error %d at Variable_set_cb, Prototype:", status),
                     status);
        kisp_msg_add(messages, text, 0);
    }
    return status;
}

// Zero or a negative value brings back the default. call() reads the budget each time, so a change
// also reaches a run in progress.
void kisp_step_budget_set(std::int64_t steps) {
    step_budget = steps > 0 ? steps : KV_KISP_STEP_BUDGET;
}

std::int64_t kisp_step_budget_get() {
    return step_budget;
}

// ---- Argument accessors ---------------------------------------------------------------------

int kisp_args_count(const kv_kisp_args* args, int* count) {
    if (args == nullptr)
        return KV_VAR_NULL;
    *count = args->count;
    return KV_KISP_OK;
}

int kisp_args_type(const kv_kisp_args* args, int n, int* type) {
    *type = 0;
    const kv_kisp_args* a = checked(const_cast<kv_kisp_args*>(args), n);
    if (a == nullptr)
        return KV_VAR_NULL;
    *type = a->args[static_cast<std::size_t>(n - 1)].type;
    return KV_KISP_OK;
}

// Does not convert: an int or double slot gives KV_VAR_NULL and a null text. The pointer belongs
// to the slot and must not be used after a setter has changed it.
int kisp_args_str(const kv_kisp_args* args, int n, const char** text) {
    *text = nullptr;
    const kv_kisp_args* a = checked(const_cast<kv_kisp_args*>(args), n);
    if (a == nullptr || a->args[static_cast<std::size_t>(n - 1)].type != KV_VT_STRING)
        return KV_VAR_NULL;
    *text = a->args[static_cast<std::size_t>(n - 1)].s.c_str();
    return KV_KISP_OK;
}

namespace {

// The argument as a number: a string read as one; false for another type.
bool arg_number(const kv_kisp_arg& arg, double& value) {
    switch (arg.type) {
    case KV_VT_INT:
        value = arg.i;
        return true;
    case KV_VT_DOUBLE:
        value = arg.d;
        return true;
    case KV_VT_STRING:
        // A number at the start is enough here: "12abc" gives 12 and "abc" gives 0, unlike the
        // cast to a declared parameter type, which needs the whole text.
        value = kisp_text_number(arg.s);
        return true;
    default:
        return false;
    }
}

} // namespace

// A string "2.9" is read as a double and cut to 2.
int kisp_args_int(const kv_kisp_args* args, int n, std::int32_t* value) {
    *value = 0;
    const kv_kisp_args* a = checked(const_cast<kv_kisp_args*>(args), n);
    double d = 0.0;
    if (a == nullptr || !arg_number(a->args[static_cast<std::size_t>(n - 1)], d))
        return KV_VAR_NULL;
    const kv_kisp_arg& arg = a->args[static_cast<std::size_t>(n - 1)];
    *value = arg.type == KV_VT_INT ? arg.i : platform::trunc_sat<std::int32_t>(d);
    return KV_KISP_OK;
}

int kisp_args_dbl(const kv_kisp_args* args, int n, double* value) {
    *value = 0.0;
    const kv_kisp_args* a = checked(const_cast<kv_kisp_args*>(args), n);
    if (a == nullptr || !arg_number(a->args[static_cast<std::size_t>(n - 1)], *value))
        return KV_VAR_NULL;
    return KV_KISP_OK;
}

// Like the other setters, changes only the slot and its type. A variable receives the value in
// write_back(), and only for an output parameter.
int kisp_args_str_set(kv_kisp_args* args, int n, std::string_view text) {
    kv_kisp_args* a = checked(args, n);
    if (a == nullptr)
        return KV_VAR_NULL;
    kv_kisp_arg& arg = a->args[static_cast<std::size_t>(n - 1)];
    try {
        arg.s.assign(text);
    } catch (const std::bad_alloc&) {
        return KV_KISP_NO_MEMORY;
    }
    // Set after the text, so a failed assignment leaves the old type with the old text.
    arg.type = KV_VT_STRING;
    return KV_KISP_OK;
}

int kisp_args_int_set(kv_kisp_args* args, int n, std::int32_t value) {
    kv_kisp_args* a = checked(args, n);
    if (a == nullptr)
        return KV_VAR_NULL;
    kv_kisp_arg& arg = a->args[static_cast<std::size_t>(n - 1)];
    arg.s.clear();
    arg.i = value;
    arg.type = KV_VT_INT;
    return KV_KISP_OK;
}

int kisp_args_dbl_set(kv_kisp_args* args, int n, double value) {
    kv_kisp_args* a = checked(args, n);
    if (a == nullptr)
        return KV_VAR_NULL;
    kv_kisp_arg& arg = a->args[static_cast<std::size_t>(n - 1)];
    arg.s.clear();
    arg.d = value;
    arg.type = KV_VT_DOUBLE;
    return KV_KISP_OK;
}

int kisp_args_status_get(const kv_kisp_args* args, int* status) {
    if (args == nullptr || args->frame == nullptr)
        return KV_VAR_NULL;
    *status = args->frame->status;
    return KV_KISP_OK;
}

int kisp_args_status_set(kv_kisp_args* args, int status) {
    if (args == nullptr)
        return KV_VAR_NULL;
    return kisp_frame_status_set(args->frame, status);
}

// An entry added here stops the script after the current call and keeps its output slots from
// being stored, whatever the code is.
int kisp_args_error_add(kv_kisp_args* args, std::string_view text, int code) {
    if (args == nullptr || args->frame == nullptr)
        return KV_VAR_NULL;
    return kisp_msg_add(args->frame->messages, text, code);
}

} // namespace kelvo
