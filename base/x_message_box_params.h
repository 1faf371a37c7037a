// The style word and the parameter record of XMessageBox (base/ui/x_message_box.h).
#pragma once

#include <cstdint>
#include <string>

// Style word: the low bits keep the classic message-box meaning (button set, icon, default
// button, modality), the high byte adds this box's own options.
enum : uint32_t {
    kXmbOk = 0x0,
    kXmbOkCancel = 0x1,
    kXmbAbortRetryIgnore = 0x2,
    kXmbYesNoCancel = 0x3,
    kXmbYesNo = 0x4,
    kXmbRetryCancel = 0x5,
    kXmbCancelTryContinue = 0x6,
    kXmbContinueAbort = 0x7,
    kXmbSkipSkipAllCancel = 0x8,
    kXmbIgnoreIgnoreAllCancel = 0x9,
    kXmbButtonSetMask = 0xF,

    kXmbIconHand = 0x10,
    kXmbIconQuestion = 0x20,
    kXmbIconExclamation = 0x30,
    kXmbIconAsterisk = 0x40,
    kXmbIconMask = 0xF0,

    kXmbDefButton1 = 0x000,
    kXmbDefButton2 = 0x100,
    kXmbDefButton3 = 0x200,
    kXmbDefButton4 = 0x300,
    kXmbDefButton5 = 0x400,
    kXmbDefButton6 = 0x500,
    kXmbDefButtonMask = 0xF00,

    kXmbSystemModal = 0x1000,
    kXmbHelp = 0x4000,
    kXmbSetForeground = 0x10000,
    kXmbTopmost = 0x40000,

    kXmbDontAskAgain = 0x01000000,
    kXmbDontTellAgain = 0x02000000,
    kXmbDontShowAgain = 0x04000000,
    kXmbCheckBoxMask = 0x07000000,
    kXmbYesToAll = 0x08000000,
    kXmbNoToAll = 0x10000000,
    kXmbNoResource = 0x20000000,
    kXmbNoSound = 0x40000000,
    // Result bit: the countdown pressed the default button.
    kXmbTimedOut = 0x80000000,
};

// Button and control ids; a button's id is the result it gives.
enum : int {
    kXmbIdOk = 1,
    kXmbIdCancel = 2,
    kXmbIdAbort = 3,
    kXmbIdRetry = 4,
    kXmbIdIgnore = 5,
    kXmbIdYes = 6,
    kXmbIdNo = 7,
    kXmbIdTryAgain = 10,
    kXmbIdContinue = 11,
    kXmbIdSkip = 14,
    kXmbIdSkipAll = 15,
    kXmbIdIgnoreAll = 16,
    kXmbIdYesToAll = 19,
    kXmbIdNoToAll = 20,
    kXmbIdCustom1 = 23,  // custom buttons are 23 to 26
    kXmbIdHelp = 300,
    kXmbIdReport = 301,
    kXmbIdIcon = 1000,
    kXmbIdFirstStatic = 1001,
    kXmbIdCheckBox = 5555,
};

// The 19 captions a caller may replace, in the order of XMessageBoxParams::ownCaptions.
enum XmbCaption {
    kXmbCapAbort,
    kXmbCapCancel,
    kXmbCapContinue,
    kXmbCapDontAskAgain,
    kXmbCapDontTellAgain,
    kXmbCapDontShowAgain,
    kXmbCapHelp,
    kXmbCapIgnore,
    kXmbCapIgnoreAll,
    kXmbCapNo,
    kXmbCapNoToAll,
    kXmbCapOk,
    kXmbCapReport,
    kXmbCapRetry,
    kXmbCapSkip,
    kXmbCapSkipAll,
    kXmbCapTryAgain,
    kXmbCapYes,
    kXmbCapYesToAll,
    kXmbCaptionCount
};

// Looks a text up by its string resource number; null when there is none.
using XMessageBoxStrings = const char16_t* (*)(unsigned id);
// Finds a custom icon by number or name; returns the path of an image file, or null.
using XMessageBoxIcons = const char16_t* (*)(int iconId, const char16_t* iconName);
// Called by the Report button with the message text and the record's report data.
using XMessageBoxReport = void (*)(const char16_t* message, int data);

struct XMessageBoxParams {
    // Every number and pointer 0, every text empty.
    XMessageBoxParams();

    int helpContext;
    int countdown;     // seconds; 1000 or more counts as 10
    int disabledTime;  // seconds every button starts disabled; 1000 or more counts as 10
    int x, y;          // screen position; both 0: centred
    int options;       // bit 0: buttons aligned to the right
    XMessageBoxStrings stringsModule;  // none: no string resources
    XMessageBoxIcons iconModule;       // none: the icon name is the image file's path
    int iconId;
    std::u16string iconName;
    int customButtonsId;
    std::u16string customButtons;  // up to four captions separated by line feeds
    int reportCaptionId;
    std::u16string reportCaption;
    std::u16string company;   // company part of the key of remembered answers
    const char16_t* keyText;  // calling site; none: answers are neither read nor stored
    int keyNumber;
    int reportData;
    XMessageBoxReport reportFunction;  // none: no Report button
    int useOwnCaptions;
    std::u16string ownCaptions[kXmbCaptionCount];
};
