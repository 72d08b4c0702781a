// The About button opens the About box modally over the main dialog, and its OK button ends it. With
// SETROVA_SCREENSHOT_DIR set (scripts/run.sh sets it) the box's picture is saved there as about-box.png.
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/timer.h>

#include <cstdlib>

#include "tests/gui/refresh/main_dialog_in_lab.h"
#include "tests/gui/support/window_picture.h"

namespace {

const char* const kAboutTitle = "About Setrova";
constexpr int kTickMs = 100;
constexpr int kTicksToPaint = 5;  // the box is mapped and painted before its picture is taken
constexpr int kTicksAtMost = 100; // a box the OK button does not end is ended here, and the test fails

// Acts inside the About box's modal loop: waits until it is painted, takes its picture when asked, then
// presses its OK button.
class CAboutBoxVisit : public wxEvtHandler {
  public:
    explicit CAboutBoxVisit(std::string pictureDirectory) : pictureDirectory_(std::move(pictureDirectory)) {
        timer_.SetOwner(this);
        Bind(wxEVT_TIMER, &CAboutBoxVisit::OnTick, this);
        timer_.Start(kTickMs);
    }

    bool found = false;
    bool okButtonFound = false;
    bool pictureSaved = false;
    bool endedByTest = false;

  private:
    void OnTick(wxTimerEvent&) {
        auto* box = dynamic_cast<wxDialog*>(ShownWindowTitled(kAboutTitle));
        if (!box || !box->IsModal())
            return;
        found = true;
        if (++ticksShown_ < kTicksToPaint)
            return;
        if (ticksShown_ == kTicksToPaint) {
            if (!pictureDirectory_.empty())
                pictureSaved = SaveWindowPicture(*box, pictureDirectory_ + "/about-box.png");
            auto* ok = dynamic_cast<wxButton*>(box->FindWindow("m_btnOK"));
            okButtonFound = ok != nullptr;
            if (ok) {
                wxCommandEvent click(wxEVT_BUTTON, ok->GetId());
                click.SetEventObject(ok);
                ok->GetEventHandler()->ProcessEvent(click);
            }
        } else if (ticksShown_ >= kTicksAtMost) {
            endedByTest = true;
            box->EndModal(wxID_CANCEL);
        }
    }

    std::string pictureDirectory_;
    wxTimer timer_;
    int ticksShown_ = 0;
};

using AboutBox = MainDialogInLab;

TEST_F(AboutBox, OpensModallyFromTheMainDialogAndItsOkButtonEndsIt) {
    const char* pictureDirectory = std::getenv("SETROVA_SCREENSHOT_DIR");
    CAboutBoxVisit visit(pictureDirectory ? pictureDirectory : "");
    Click("m_btnAbout"); // returns when the box has ended
    EXPECT_TRUE(visit.found) << "no modal window titled " << kAboutTitle;
    EXPECT_TRUE(visit.okButtonFound);
    EXPECT_FALSE(visit.endedByTest) << "the OK button did not end the About box";
    EXPECT_EQ(ShownWindowTitled(kAboutTitle), nullptr);
    if (pictureDirectory) {
        EXPECT_TRUE(visit.pictureSaved) << "cannot save the picture into " << pictureDirectory;
    }
}

} // namespace
