// The validators of the wizard's pages, one class per rule. Each reads its control's text through the
// engine and applies the rule of settings/validation_rules.h that has the same name; the CLI applies the
// same rules, so both refuse the same values. Every class is constructed with the control name, the message,
// the caption and the skip flag (see CRestrictBase), then what its rule needs.
#ifndef SETROVA_WIZARD_RESTRICTIONS_H
#define SETROVA_WIZARD_RESTRICTIONS_H

#include <cstdint>

#include "settings/validation_rules.h"
#include "wizard/restrict_base.h"

// The value takes minimum to maximum bytes: UTF-8 bytes when `utf8` is set, else bytes of the PC's local
// code page.
class CRestrictLength : public CRestrictBase {
  public:
    CRestrictLength(const std::string& controlName, const wxString& message, const wxString& caption,
                    const unsigned char* skipFlag, int32_t minimum, int32_t maximum, bool utf8);
    bool Check() override;

  private:
    int32_t minimum_;
    int32_t maximum_;
    bool utf8_;
    wxDECLARE_CLASS(CRestrictLength);
};

// Empty, or without < > " ' = &.
class CRestrictHostname : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictHostname);
};

// Empty, or only the characters a device password may hold.
class CRestrictQMTXPassword : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictQMTXPassword);
};

// The control's text equals the second control's (a password and its confirmation).
class CRestrictEqual : public CRestrictBase {
  public:
    CRestrictEqual(const std::string& controlName, const wxString& message, const wxString& caption,
                   const unsigned char* skipFlag, const std::string& secondControlName);
    bool Check() override;

  private:
    std::string secondControlName_;
    wxDECLARE_CLASS(CRestrictEqual);
};

// The control's text differs from the second control's (two ports).
class CRestrictNonEqual : public CRestrictBase {
  public:
    CRestrictNonEqual(const std::string& controlName, const wxString& message, const wxString& caption,
                      const unsigned char* skipFlag, const std::string& secondControlName);
    bool Check() override;

  private:
    std::string secondControlName_;
    wxDECLARE_CLASS(CRestrictNonEqual);
};

// An e-mail address.
class CRestrictEmailFormat : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictEmailFormat);
};

// A dotted-quad address; an empty text too when `allowEmpty` is set (an optional DNS server).
class CRestrictIPFormat : public CRestrictBase {
  public:
    CRestrictIPFormat(const std::string& controlName, const wxString& message, const wxString& caption,
                      const unsigned char* skipFlag, bool allowEmpty);
    bool Check() override;

  private:
    bool allowEmpty_;
    wxDECLARE_CLASS(CRestrictIPFormat);
};

// A time "hh:mm:ss", hour 00 to 23.
class CRestrictTimeFormat : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictTimeFormat);
};

// A number in a range, with exceptions and the even and odd flags (ValueRule). With both flag bits set
// (kValueExclusion) the bounds are not used: any number but 0 that is none of the exceptions.
class CRestrictValue : public CRestrictBase {
  public:
    CRestrictValue(const std::string& controlName, const wxString& message, const wxString& caption,
                   const unsigned char* skipFlag, int32_t minimum, int32_t maximum, uint32_t flags,
                   const wxString& exceptions);
    bool Check() override;

  private:
    ValueRule rule_;
    wxDECLARE_CLASS(CRestrictValue);
};

// A WPA pre-shared key.
class CRestrictWPAKey : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictWPAKey);
};

// A WEP key of the length the dialog's key-length choice (0: 64 bits, 1: 128 bits) and key-format choice
// (0: HEX, 1: ASCII) ask for; both indices belong to the dialog and are read at each check. On failure its
// message becomes "Please enter exactly %d characters", translated and filled in with that length, so it has
// no message of its own at construction.
class CRestrictWEPLengeth : public CRestrictBase {
  public:
    CRestrictWEPLengeth(const std::string& controlName, const wxString& caption, const unsigned char* skipFlag,
                        const int* keyLengthIndex, const int* keyFormatIndex);
    bool Check() override;

  private:
    const int* keyLengthIndex_;
    const int* keyFormatIndex_;
    wxDECLARE_CLASS(CRestrictWEPLengeth);
};

// A WEP key made of the characters of the dialog's key format (0: HEX, 1: ASCII), read at each check.
class CRestrictWEPKey : public CRestrictBase {
  public:
    CRestrictWEPKey(const std::string& controlName, const wxString& message, const wxString& caption,
                    const unsigned char* skipFlag, const int* keyFormatIndex);
    bool Check() override;

  private:
    const int* keyFormatIndex_;
    wxDECLARE_CLASS(CRestrictWEPKey);
};

// A wireless network name.
class CRestrictSSID : public CRestrictBase {
  public:
    using CRestrictBase::CRestrictBase;
    bool Check() override;

  private:
    wxDECLARE_CLASS(CRestrictSSID);
};

#endif
