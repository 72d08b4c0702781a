// A whole number of an option's value, checked against its range.
#ifndef SETROVA_CLI_WHOLE_NUMBER_H
#define SETROVA_CLI_WHOLE_NUMBER_H

#include <stdint.h>

// True when `text` is a decimal whole number from min to max (nothing else in it); *out is then that number.
bool ParseWholeNumber(const char* text, uint32_t min, uint32_t max, uint32_t* out);

#endif
