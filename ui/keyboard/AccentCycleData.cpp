// The 52 accent-cycle tables and which languages use them (format in KeyMapData.h). A group's
// first cluster is the plain letter; the others are its variants in cycling order.
#include "ui/keyboard/KeyMapData.h"

#include <algorithm>
#include <iterator>

namespace keyboard_data {
namespace {

#define PUNCTUATION "? ¿\n! ¡\n$ ¢ £ ¥ £ ¢\n\" « » «\n"
#define QUOTES_LOW "\" „ “ „\n"

constexpr const char* kTables[kCycleTableCount] = {
    // 0: Western European accents (English, Latin and the languages written without own letters).
    "+a æ å ã à á â ä â á à ã å æ\n+e è é ê ë ê é è\n+i ì í î ï î í ì\n+o ø õ ò ó ô ö ô ó ò õ ø\n"
    "+u ù ú û ü û ú ù\n+y ý ÿ ý\n+c ç\n+n ñ\ns ß\n/ ÷\n' ´\n" PUNCTUATION,
    // 1: Russian, Mordvin: each vowel and the vowel with a stress mark.
    "+а а́\n+е е́\n+ё ё́\n+и и́\n+о о́\n+у у́\n+ы ы́\n+э э́\n+ю ю́\n+я я́\n\" « » «\n",
    // 2: Spanish and the languages of its group.
    "+a á\n+e é\n+i í\n+o ó\n+u ú ü ú\n+n ñ\n" PUNCTUATION,
    // 3: French.
    "+a à â æ â\n+e é è ê ë ê è\n+i î ï î\n+o ô œ ô\n+u ù û ü û\n+c ç\n+y ÿ\n\" « » «\n",
    // 4: German, Dutch.
    "+a ä\n+o ö\n+u ü\ns ß\n+e é ë é\n+i ï\n" QUOTES_LOW,
    // 5: Italian.
    "+a à á\n+e è é\n+i ì í\n+o ò ó\n+u ù ú\n",
    // 6: transliterated Chinese, Japanese and Thai, Hawaiian, Nahuatl, Tongan.
    "+a ā á ǎ à ǎ á ā\n+e ē é ě è ě é ē\n+i ī í ǐ ì ǐ í ī\n+o ō ó ǒ ò ǒ ó ō\n+u ū ú ǔ ù ǔ ú ū\n"
    "+ü ǖ ǘ ǚ ǜ ǚ ǘ ǖ\n' ʻ\n",
    // 7: Czech, Hungarian, Romanian, Croatian, Slovenian, Sepedi.
    "+a á ä ă â ą â ă ä á\n+c č ć ç ć č\n+d ď đ ď\n+e é ě ë ę ë ě é\n+i í î í\n+l ĺ ľ ł ľ ĺ\n+n ň ń ň\n"
    "+o ó ô ö ő ö ô ó\n+r ř ŕ ř\n+s š ś ş ș ş ś š\n+t ť ţ ț ţ ť\n+u ú ů ü ű ü ů ú\n+y ý\n+z ž ź ż ź ž\n" QUOTES_LOW,
    // 8: Ganda, Yoruba, Zulu, Kongo, Nyanja, Rundi, Somali, Xhosa.
    "+e ɛ é è ẹ è é ɛ\n+o ɔ ó ò ọ ò ó ɔ\n+n ŋ ñ ŋ\n+s ṣ\n+a á à\n+i í ì\n+u ú ù\n' ʼ\n",
    // 9: Slovak, Slovene.
    "+a á ä á\n+c č\n+d ď\n+e é\n+i í\n+l ĺ ľ ĺ\n+n ň\n+o ó ô ó\n+r ŕ\n+s š\n+t ť\n+u ú\n+y ý\n+z ž\n",
    // 10: Greek.
    "+α ά\n+ε έ\n+η ή\n+ι ί ϊ ί\nΐ ϊ\n+ο ό\n+υ ύ ϋ ύ\nΰ ϋ\n+ω ώ\n; ·\n",
    // 11: Turkish.
    "c ç\ng ğ\ni ı\no ö\ns ş\nu ü\na â\nC Ç\nG Ğ\nI İ\nO Ö\nS Ş\nU Ü\nA Â\n",
    // 12: transliterated Arabic.
    "+a ā\n+i ī\n+u ū\n+h ḥ\n+d ḍ\n+s ṣ\n+t ṭ\n+z ẓ\n' ʼ ʻ ʼ\n",
    // 13: Malay.
    "+e é\n",
    // 14: Polish.
    "+a ą\n+c ć\n+e ę\n+l ł\n+n ń\n+o ó\n+s ś\n+z ż ź ż\n" QUOTES_LOW,
    // 15: Ukrainian.
    "+г ґ\n+є є́\n+а а́\n+е е́\n+и и́\n+і і́ ї і́\n+о о́\n+у у́\n+ю ю́\n+я я́\n\" « » «\n",
    // 16: Albanian.
    "+e ë\n+c ç\n",
    // 17: Azerbaijani.
    "e ə\nc ç\ng ğ\ni ı\no ö\ns ş\nu ü\nE Ə\nC Ç\nG Ğ\nI İ\nO Ö\nS Ş\nU Ü\n",
    // 18: Basque.
    "+n ñ\n+u ü\n",
    // 19: Belorussian.
    "у ў у́ ў\nУ Ў У́ Ў\n+а а́\n+е е́\n+і і́\n+о о́\n+ы ы́\n+э э́\n+ю ю́\n+я я́\n\" « » «\n",
    // 20: Bulgarian.
    "+а а́\n+е е́\n+и и́ ѝ и́\n+о о́\n+у у́\n+ъ ъ́\n+ю ю́\n+я я́\n" QUOTES_LOW,
    // 21: Catalan.
    "+a à\n+e è é è\n+i í ï í\n+o ò ó ò\n+u ú ü ú\n+c ç\n+l ŀ\n\" « » «\n",
    // 22: Esperanto.
    "+c ĉ\n+g ĝ\n+h ĥ\n+j ĵ\n+s ŝ\n+u ŭ\n",
    // 23: Estonian.
    "+a ä\n+o ö õ ö\n+u ü\n+s š\n+z ž\n" QUOTES_LOW,
    // 24: Latvian.
    "+a ā\n+c č\n+e ē\n+g ģ\n+i ī\n+k ķ\n+l ļ\n+n ņ\n+s š\n+u ū\n+z ž\n",
    // 25: Lithuanian.
    "+a ą\n+c č\n+e ę ė ę\n+i į\n+s š\n+u ų ū ų\n+z ž\n" QUOTES_LOW,
    // 26: transliterated Yiddish.
    "+a ä\n+e ë\n+o ö\n+u ü\n+s ş\n+z ž\n+c č\n",
    // 27: Vietnamese.
    "+a à á ả ã ạ ă ằ ắ ẳ ẵ ặ â ầ ấ ẩ ẫ ậ\n+e è é ẻ ẽ ẹ ê ề ế ể ễ ệ\n+i ì í ỉ ĩ ị\n"
    "+o ò ó ỏ õ ọ ô ồ ố ổ ỗ ộ ơ ờ ớ ở ỡ ợ\n+u ù ú ủ ũ ụ ư ừ ứ ử ữ ự\n+y ỳ ý ỷ ỹ ỵ\n+d đ\n",
    // 28: Welsh.
    "+a â à á ä\n+e ê è é ë\n+i î ì í ï\n+o ô ò ó ö\n+u û ù ú ü\n+w ŵ ẁ ẃ ẅ\n+y ŷ ỳ ý ÿ\n",
    // 29: Afrikaans.
    "+e ê é è ë\n+i î ï\n+o ô ö\n+u û ü\n",
    // 30: Aymara.
    "+a ä\n+i ï\n+u ü\n+n ñ\n' ʼ\n",
    // 31: Bemba.
    "+n ŋ\n",
    // 32: Breton.
    "+a â\n+e ê é è ë\n+i î ï\n+o ô\n+u û ù ü\n+n ñ\n",
    // 33: Cornish.
    "+a â\n+e ê\n+i î\n+o ô\n+u û\n+w ŵ\n+y ŷ\n",
    // 34: Faroese.
    "+a á æ á\n+i í\n+o ó ø ó\n+u ú\n+y ý\n+d ð\n",
    // 35: Flemish.
    "+e é è ë ê ë è é\n+i ï\n+o ö\n+u ü\n",
    // 36: Frisian.
    "+a â\n+e ê é\n+o ô\n+u û ú\n+y ý\n",
    // 37: Guarani.
    "+a ã á\n+e ẽ é\n+i ĩ í\n+o õ ó\n+u ũ ú\n+y ỹ ý\n+n ñ\n' ʼ\n",
    // 38: Icelandic.
    "+a á æ á\n+e é\n+i í\n+o ó ö ó\n+u ú\n+y ý\n+d ð\n+t þ\n" QUOTES_LOW,
    // 39: Luxembourgish.
    "+a ä\n+e é ë é\n+o ö\n+u ü\n",
    // 40: Malagasy.
    "+a à\n+e é è ê ë ê è é\n+i ì\n+o ô\n+n ñ\n",
    // 41: Malinke.
    "+e ɛ\n+o ɔ\n+n ŋ ɲ ŋ\n",
    // 42: Maya.
    "C C̸ Č Ç Ć Ç Č C̸\nc c̸ č ç ć ç č c̸\n' ʼ\n+a á\n+e é\n+i í\n+o ó\n+u ú\n",
    // 43: Papiamento.
    "+a á\n+e é è é\n+i í\n+o ó ò ó\n+u ú ù ü ù ú\n+n ñ\n",
    // 44: Provencal.
    "+a à â\n+e é è ê\n+i ï î\n+o ò ô\n+u ü û\n+c ç\n",
    // 45: Romany.
    "+c č\n+s š\n+z ž\n+a á\n+e é\n",
    // 46: Sorbian.
    "+c č ć\n+e ě\n+l ł\n+n ń\n+o ó\n+r ř ŕ\n+s š ś\n+z ž ź\n" QUOTES_LOW,
    // 47: Sotho.
    "+e ê\n+o ô\n+s š\n",
    // 48: Swazi.
    "+a á à\n+e é è\n+i í ì\n+o ó ò\n+u ú ù\n",
    // 49: Tahitian.
    "+a ā\n+e ē\n+i ī\n+o ō\n+u ū\n' ʻ\n",
    // 50: Tswana.
    "+e ê\n+o ô\n+s š\n",
    // 51: Wolof.
    "+a à\n+e é ë é\n+n ñ ŋ ñ\n+o ó\n",
};

#undef PUNCTUATION
#undef QUOTES_LOW

// The language ids of the shared tables 0..9.
constexpr int kShared0[] = {0,  3,  11, 15, 16, 17, 22, 23, 24, 25,  26,  28,  33,  34,  35,  62,  63,
                            64, 65, 66, 79, 82, 87, 90, 93, 99, 106, 108, 110, 113, 115, 118, 120, 131};
constexpr int kShared1[] = {1, 102};
constexpr int kShared2[] = {2, 36, 74, 77, 80, 83, 116};
constexpr int kShared3[] = {4, 54, 56, 101};
constexpr int kShared4[] = {5, 10};
constexpr int kShared5[] = {6, 111, 119};
constexpr int kShared6[] = {21, 27, 38, 43, 103, 129};
constexpr int kShared7[] = {39, 40, 41, 51, 61, 117};
constexpr int kShared8[] = {55, 71, 72, 92, 105, 114, 123, 134};
constexpr int kShared9[] = {121, 122};
// The languages with a table of their own, in the order of tables 10 and up.
constexpr int kOwn[] = {12, 18, 19, 29, 32, 42, 44, 46, 47, 48, 49, 50,  52,  53,  58,  59,  67,  68,  69,  73,  75,
                        76, 78, 81, 84, 85, 86, 88, 89, 95, 97, 98, 100, 107, 109, 112, 124, 125, 127, 128, 130, 133};
static_assert(10 + std::size(kOwn) == kCycleTableCount);

template <size_t N>
bool Contains(const int (&ids)[N], int language)
{
    return std::find(std::begin(ids), std::end(ids), language) != std::end(ids);
}

}  // namespace

int CycleTableOfLanguage(int language)
{
    if (Contains(kShared0, language))
        return 0;
    if (Contains(kShared1, language))
        return 1;
    if (Contains(kShared2, language))
        return 2;
    if (Contains(kShared3, language))
        return 3;
    if (Contains(kShared4, language))
        return 4;
    if (Contains(kShared5, language))
        return 5;
    if (Contains(kShared6, language))
        return 6;
    if (Contains(kShared7, language))
        return 7;
    if (Contains(kShared8, language))
        return 8;
    if (Contains(kShared9, language))
        return 9;
    const auto* own = std::find(std::begin(kOwn), std::end(kOwn), language);
    return own == std::end(kOwn) ? -1 : 10 + static_cast<int>(own - std::begin(kOwn));
}

const char* CycleTableText(int table) { return table >= 0 && table < kCycleTableCount ? kTables[table] : nullptr; }

}  // namespace keyboard_data
