// "&Text": a text asked once, then placed again at every point given until the user cancels.
// The text that equals the access code of the profile also turns on the hidden
// element-information mode for the rest of the run.
#include <QPointer>

#include "app/model/text_prompt.h"
#include "app/res/resource_ids.h"
#include "app/shell/velmar_view.h"
#include "app/shell/view_engine_call.h"
#include "platform/appkit/message_box.h"
#include "platform/appkit/profile.h"
#include "platform/appkit/resources.h"
#include "platform/base/cp1252.h"

namespace velmar {

namespace {

namespace appkit = platform::appkit;

// The access code: "Global"/"AccessCode" of the profile, "Tarnek" where the key is absent; an
// empty value switches the code off.
QString access_code() {
    return appkit::GetProfileString(QStringLiteral("Global"), QStringLiteral("AccessCode"),
                                    QStringLiteral("Tarnek"));
}

// The whole text equals the code byte for byte. The code page maps bytes to characters one to
// one, so comparing the decoded text compares the bytes, and a code with a character the code
// page lacks matches no text.
bool is_access_code(const std::string& text, const QString& code) {
    return !code.isEmpty() && QString::fromStdU16String(platform::cp1252_to_utf16(text)) == code;
}

} // namespace

void CVelmarView::OnErzeugenText() {
    const QPointer<CVelmarView> self(this);
    std::string text;
    const bool ok = RunTextPrompt(appkit::load_string(res::IDS_TEXT_PROMPT), text);
    if (self == nullptr)
        return;
    SetInteractionState(2);
    workspace_->snap_mode = snap_mode;
    const QString prompt = appkit::load_string(res::IDS_TEXT_POINT_PROMPT);
    if (!ok || text.empty()) {
        SetInteractionState(0);
        return;
    }
    const bool code = is_access_code(text, access_code());
    for (;;) {
        kelvo_point at{0.0, 0.0};
        const int given = workspace_->InputPoint(at, prompt, this, status_bar, &snap_mode);
        if (self == nullptr)
            return;
        if (given == 0)
            break;
        ApplyObjectBar();
        {
            EngineCall call(*this);
            workspace_->CreateText(at.x, at.y, text, 1);
        }
        if (code) {
            appkit::message_box(QStringLiteral("Jetzt"));
            if (self == nullptr)
                return;
            hidden_info = 1;
        }
    }
    SetInteractionState(0);
}

void CVelmarView::OnUpdateErzeugenText(platform::appkit::CmdUI& ui) {
    ui.Enable(HasTextPrompt());
}

} // namespace velmar
