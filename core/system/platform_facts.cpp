#include "core/system/platform_facts.h"

#include "core/log/log.h"
#include "core/text/text.h"
#include "platform/device/device_config.h"

namespace os {
namespace {

struct Language {
    const wchar_t* code;
    const wchar_t* name;
};

// Indexed by the primary language identifier; empty rows have no name.
constexpr unsigned language_count = 98;

const Language* language_table() {
    static const Language* table = [] {
        static Language rows[language_count] = {};
        struct Row {
            unsigned id;
            const wchar_t* code;
            const wchar_t* name;
        };
        static const Row known[] = {
            {1, L"AR", L"ARABIC"},        {2, L"BG", L"BULGARIAN"},   {3, L"CA", L"CATALAN"},
            {4, L"ZH", L"CHINESE"},       {5, L"CS", L"CZECH"},       {6, L"DA", L"DANISH"},
            {7, L"DE", L"GERMAN"},        {8, L"EL", L"GREEK"},       {9, L"EN", L"ENGLISH"},
            {10, L"ES", L"SPANISH"},      {11, L"FI", L"FINNISH"},    {12, L"FR", L"FRENCH"},
            {13, L"HE", L"HEBREW"},       {14, L"HU", L"HUNGARIAN"},  {15, L"IS", L"ICELANDIC"},
            {16, L"IT", L"ITALIAN"},      {17, L"JA", L"JAPANESE"},   {18, L"KO", L"KOREAN"},
            {19, L"NL", L"DUTCH"},        {20, L"NO", L"NORWEGIAN"},  {21, L"PL", L"POLISH"},
            {22, L"PT", L"PORTUGUESE"},   {24, L"RO", L"ROMANIAN"},   {25, L"RU", L"RUSSIAN"},
            {26, L"HR", L"CROATIAN"},     {27, L"SK", L"SLOVAK"},     {28, L"SQ", L"ALBANIAN"},
            {29, L"SV", L"SWEDISH"},      {30, L"TH", L"THAI"},       {31, L"TR", L"TURKISH"},
            {32, L"UR", L"URDU"},         {33, L"ID", L"INDONESIAN"}, {34, L"UK", L"UKRAINIAN"},
            {35, L"BE", L"BYELORUSSIAN"}, {36, L"SL", L"SLOVENIAN"},  {37, L"ET", L"ESTONIAN"},
            {38, L"", L"LATVIAN"},        {39, L"LT", L"LITHUANIAN"}, {41, L"FA", L"PERSIAN"},
            {42, L"VI", L"VIETNAMESE"},   {43, L"HY", L"ARMENIAN"},   {44, L"AZ", L"AZERBAIJANI"},
            {45, L"EU", L"BASQUE"},       {47, L"MK", L"MACEDONIAN"}, {54, L"AF", L"AFRIKAANS"},
            {55, L"KA", L"GEORGIAN"},     {56, L"FO", L"FAROESE"},    {57, L"HI", L"HINDI"},
            {62, L"MS", L"MALAY"},        {63, L"KK", L"KAZAKH"},     {65, L"SW", L"SWAHILI"},
            {67, L"UZ", L"UZBEK"},        {68, L"TT", L"TATAR"},      {69, L"", L"BENGALI"},
            {70, L"PA", L"PUNJABI"},      {71, L"GU", L"GUJARATI"},   {72, L"OR", L"ORIYA"},
            {73, L"TA", L"TAMIL"},        {74, L"TE", L"TELUGU"},     {75, L"KN", L"KANNADA"},
            {76, L"ML", L"MALAYALAM"},    {77, L"AS", L"ASSAMESE"},   {78, L"MR", L"MARATHI"},
            {79, L"SA", L"SANSKRIT"},     {89, L"SD", L"SINDHI"},     {96, L"KS", L"KASHMIRI"},
            {97, L"NE", L"NEPALI"},
        };
        for (const Row& r : known) rows[r.id] = Language{r.code, r.name};
        return rows;
    }();
    return table;
}

}  // namespace

bool language_of(unsigned primary_id, std::wstring* name, std::wstring* code) {
    if (primary_id >= language_count)
        return false;
    const Language& row = language_table()[primary_id];
    if (!row.name)
        return false;
    if (name)
        *name = row.name;
    if (code)
        *code = row.code;
    return true;
}

std::wstring get_system_language(std::wstring* code) {
    unsigned id = platform::device_config()->language_id & 0x3FF;
    std::wstring name, row_code;
    if (!language_of(id, &name, &row_code)) {
        if (code)
            code->clear();
        return std::wstring();
    }
    if (code)
        *code = row_code;
    return name;
}

bool static_capability_is_smartphone() {
    std::wstring type = platform::device_config()->platform_type;
    log() << "static_capability_is_smartphone=" << type << "\n";
    return to_lower(type) == L"smartphone";
}

bool is_smartphone() {
    static const bool answer = static_capability_is_smartphone();
    return answer;
}

}  // namespace os
