// The wizard's pages as the dialog knows them: the panel of each page in the setup document, its tab word,
// its title and subtitle on the banner, and the names of its Next, Back and Cancel buttons.
#ifndef SETROVA_WIZARD_SETUP_PAGE_TABLE_H
#define SETROVA_WIZARD_SETUP_PAGE_TABLE_H

#include <string>
#include <vector>

#include "settings/setup_flow.h"

struct SetupPageEntry {
    SetupPage page;
    const char* panel;           // "pnlSystem"
    const char* word;            // the tab's page word, untranslated
    const char* title;           // untranslated
    const char* subtitleSmart;   // untranslated
    const char* subtitleManual;  // untranslated
    const char* nextButton;      // null when the page has none
    const char* backButton;      // null when the page has none
    const char* cancelButton;
};

// The pages of a smart or a manual setup, in the order their panels are loaded.
std::vector<const SetupPageEntry*> SetupPageTable_Pages(bool smart);
// The entry of `page` in that mode, or null (a page the mode does not have).
const SetupPageEntry* SetupPageTable_Find(SetupPage page, bool smart);
// The entry whose panel is named `panel` in that mode, or null.
const SetupPageEntry* SetupPageTable_FindPanel(const std::string& panel, bool smart);

#endif
