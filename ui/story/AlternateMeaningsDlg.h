// The modeless dialog that lists the meanings of the current word that the reference (dictionary)
// server returned: the word in its own script in control 100 and the meanings, one a line, in the
// script of the meanings in list box 101, each in a font large enough for its script (18 points
// for script flag 16, else 12). The story window makes it hidden when it is created and fills and
// shows it on request. Fonts and the transcoder are made again only when a script changes.
#pragma once

#include "platform/dialog/Dialog.h"
#include "platform/font/CFont.h"

#include <cstdint>
#include <memory>
#include <string>

class CodeTranscoder;
class ScriptConversion;

constexpr UINT IDD_ALTERNATE_MEANINGS = 568;
constexpr UINT IDC_MEANINGS_WORD = 100;
constexpr UINT IDC_MEANINGS_LIST = 101;

class AlternateMeaningsDlg : public CDialog {
public:
    static constexpr uint32_t kLargeScriptFlag = 16;
    static constexpr int kLargePointSize = 18;
    static constexpr int kPointSize = 12;

    // Makes the dialog from its template, not shown; m_hWnd stays null when that fails.
    explicit AlternateMeaningsDlg(CWnd* parent);
    ~AlternateMeaningsDlg() override;
    AlternateMeaningsDlg(const AlternateMeaningsDlg&) = delete;
    AlternateMeaningsDlg& operator=(const AlternateMeaningsDlg&) = delete;

    // The word in the codes of its script's font; the meanings as the server gives them, 8-bit
    // text in the meanings conversion's alternative code page, lines ended by CR LF.
    void Show(const ScriptConversion& wordConversion, const std::string& word,
              const ScriptConversion& meaningsConversion, const std::string& meanings);
    BOOL DestroyWindow() override;

    uint32_t GetWordScript() const;
    uint32_t GetMeaningsScript() const;
    // The point sizes the word and the meanings are shown at (0 before the first Show).
    int GetWordPointSize() const;
    int GetMeaningsPointSize() const;
    const CodeTranscoder* GetTranscoder() const { return mTranscoder.get(); }

private:
    // A copy of `conversion` with its font at the size for its script, and that font for a control.
    static std::unique_ptr<ScriptConversion> SizedCopy(const ScriptConversion& conversion, CFont& font);
    void FitWordControl();

    std::unique_ptr<ScriptConversion> mWordConversion;
    std::unique_ptr<ScriptConversion> mMeaningsConversion;
    std::unique_ptr<CodeTranscoder> mTranscoder;
    CFont mWordFont;
    CFont mMeaningsFont;
};
