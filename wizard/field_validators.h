// A page's validators built from the field-rule table of settings/field_rules.h, which the CLI's setup
// checks too: the wizard and the CLI refuse the same values with the same caption and message.
#ifndef SETROVA_WIZARD_FIELD_VALIDATORS_H
#define SETROVA_WIZARD_FIELD_VALIDATORS_H

#include <cstdint>
#include <vector>

#include "settings/field_rules.h"

class WXUIEngine;

// A field of a page and the resource name of the control the page binds to it.
struct FieldControl {
    int32_t field;
    const char* control;
};

// Adds to `engine`, in the table's order, a validator for every rule of `rules` on the page's fields (for a
// rule over two fields, both must be on the page). A rule that names a page state to skip under gets
// `skipFlag`, the dialog's byte for that state; the others are never skipped. The WEP key checks need the
// wireless page's choice indices and are not made here.
void FieldValidators_Add(WXUIEngine& engine, const std::vector<FieldRule>& rules,
                         const std::vector<FieldControl>& controls, const unsigned char* skipFlag);

#endif
