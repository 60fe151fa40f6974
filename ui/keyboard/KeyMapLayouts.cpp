// The layouts of the 47 keyboard ids (format in KeyMapData.h). Keys are positional: every layout
// puts its characters on the same physical keys, whose codes are those of the US keyboard.
#include "ui/keyboard/KeyMapData.h"

#include <algorithm>
#include <iterator>

namespace keyboard_data {

// The index is the key's position on the picture, so the order must agree with code that names
// positions, such as LabelOf in KeyMapPS.cpp. The main block is rows of 14, 14, 13, 12 and 5 keys,
// 58 together, and the keypad's 18 bring it to 76. Character keys stand at 0 to 12, 15 to 27, 29
// to 39 and 42 to 51, which gives 13 + 13 + 11 + 10 = 47, the tokens of one layer. A code does not
// identify a position: 0x0D stands at 40 and 72, 0x10 at 41 and 52, 0x11 at 53 and 57, 0x12 at 54
// and 56.
const std::array<uint16_t, kKeyCount> kKeyCodes = {
    0xC0, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x30, 0xBD, 0xBB, 0x08,  // digits, BS
    0x09, 0x51, 0x57, 0x45, 0x52, 0x54, 0x59, 0x55, 0x49, 0x4F, 0x50, 0xDB, 0xDD, 0xDC,  // Tab, upper row
    0x14, 0x41, 0x53, 0x44, 0x46, 0x47, 0x48, 0x4A, 0x4B, 0x4C, 0xBA, 0xDE, 0x0D,        // Caps, middle, Enter
    0x10, 0x5A, 0x58, 0x43, 0x56, 0x42, 0x4E, 0x4D, 0xBC, 0xBE, 0xBF, 0x10,              // Shift, lower, Shift
    0x11, 0x12, 0x20, 0x12, 0x11,                                                        // Ctrl Alt Space Alt Ctrl
    0x90, 0x6F, 0x6A, 0x6D, 0x67, 0x68, 0x69, 0x6B, 0x64, 0x65, 0x66, 0x61, 0x62, 0x63,  // keypad
    0x0D, 0x60, 0x6E, 0xE2};

// These tokens serve as the plain layer of layouts that give none and as the names by which
// changes address keys, so moving a token here moves the changes written against it. The rows hold
// 13, 13, 11 and 10 tokens. The space that closes each of the first three literals is needed
// because adjacent literals are joined: without it "=" and "q" would become one token and later
// keys would shift by one. In layout 1, "q=ä" names token 13 counted from 0, which is position 15,
// after BS at 13 and Tab at 14, with code 0x51.
const char* const kUsPlain = "` 1 2 3 4 5 6 7 8 9 0 - = "
                             "q w e r t y u i o p [ ] \\ "
                             "a s d f g h j k l ; ' "
                             "z x c v b n m , . /";
// Each token stands at the same index as its partner in kUsPlain, and the two must stay in step.
// No character occurs twice in the 94 tokens of both layers, so one character names a key and a
// layer at once: in layout 23, "[:ă" changes the plain and "{:Ă" the Shift character of the same
// key, and in layout 1, "?=◌¸" goes to AltGr with Shift on position 51. The names stay US names
// even where a layout has its own layers: in layout 3, "]=¤" falls on the key that gives $ there.
const char* const kUsShift = "~ ! @ # $ % ^ & * ( ) _ + "
                             "Q W E R T Y U I O P { } | "
                             "A S D F G H J K L : \" "
                             "Z X C V B N M < > ?";

namespace {

// The AltGr keys that the Central European layouts share, with their dead accents.
#define CENTRAL_DEAD "1=~ 2=◌ˇ 3=◌^ 4=◌˘ 5=◌° 6=◌˛ 7=` 8=◌˙ 9=◌´ 0=◌˝ -=◌¨ ==◌¸ "

// One layout to a few lines, whatever their width; the rows hold combining marks and zero-width
// characters, on which the formatter does not settle, so they are kept as written.
// clang-format off
constexpr KeyLayoutText kLayouts[] = {
    {1, nullptr, nullptr,
     "`:◌` ':◌´ ~:◌~ ^:◌^ \":◌¨ "
     "1=¡ 2=² 3=³ 4=¤ 5=€ 6=¼ 7=½ 8=¾ 9=‘ 0=’ -=¥ ==× q=ä w=å e=é r=® t=þ y=ü u=ú i=í o=ó p=ö [=« ]=» "
     "\\=¬ a=á s=ß d=ð l=ø ;=¶ '=´ z=æ c=© n=ñ m=µ ,=ç /=¿ !=¹ $=£ +=÷ Q=Ä W=Å E=É T=Þ Y=Ü U=Ú I=Í "
     "O=Ó P=Ö |=¦ A=Á S=§ D=Ð L=Ø :=° \"=¨ Z=Æ C=¢ N=Ñ <=Ç ?=◌¸"},
    {2, "` 1 2 3 4 5 6 7 8 9 0 [ ] ' , . p y f g c r l / = \\ a o e u i d h t n s - ; q j k x b m w v z",
     "~ ! @ # $ % ^ & * ( ) { } \" < > P Y F G C R L ? + | A O E U I D H T N S _ : Q J K X B M W V Z", ""},
    {3, "² & é \" ' ( - è _ ç à ) = a z e r t y u i o p ◌^ $ * q s d f g h j k l m ù w x c v b n , ; : !",
     "∅ 1 2 3 4 5 6 7 8 9 0 ° + A Z E R T Y U I O P ◌¨ £ µ Q S D F G H J K L M % W X C V B N ? . / §",
     "2=◌~ 3=# 4={ 5=[ 6=| 7=◌` 8=\\ 9=^ 0=@ -=] ==} e=€ ]=¤ ;=◌´ ,=◌¸"},
    {4, "# 1 2 3 4 5 6 7 8 9 0 - = q w e r t y u i o p ◌^ ◌¸ < a s d f g h j k l ; ◌` z x c v b n m , . é",
     "| ! \" / $ % ? & * ( ) _ + Q W E R T Y U I O P ◌^ ◌¨ > A S D F G H J K L : ◌` Z X C V B N M ' . É",
     "`=\\ 1=± 2=@ 3=£ 4=¢ 5=¤ 6=¬ 7=¦ 8=² 9=³ 0=¼ -=½ ==¾ o=§ p=¶ [=[ ]=] \\=} ;=~ '={ z=« x=» m=µ "
     "/=◌´"},
    {5, "/ 1 2 3 4 5 6 7 8 9 0 - = q w e r t y u i o p ◌^ ç à a s d f g h j k l ; è z x c v b n m , . é",
     "\\ ! @ # $ % ? & * ( ) _ + Q W E R T Y U I O P ◌¨ Ç À A S D F G H J K L : È Z X C V B N M ' \" É",
     "`=| 7={ 8=} 9=[ 0=] ==¬ [=◌` ]=~ '=° z=« x=» .=< /=> @=¹ #=² $=³ %=¼ ^=½ &=¾ +=◌¸ Q=Ω W=Ł E=Œ "
     "R=¶ T=Ŧ Y=¥ U=↑ I=ı O=Ø P=Þ }=◌~ S=ß D=Ð F=ª G=Ŋ H=Ħ J=Ĳ L=Ŀ :=◌´ C=¢ M=µ"},
    {6, "º 1 2 3 4 5 6 7 8 9 0 ' ¡ q w e r t y u i o p ◌` + ç a s d f g h j k l ñ ◌´ z x c v b n m , . -",
     "ª ! \" · $ % & / ( ) = ? ¿ Q W E R T Y U I O P ◌^ * Ç A S D F G H J K L Ñ ◌¨ Z X C V B N M ; : _",
     "`=\\ 1=| 2=@ 3=# 4=◌~ 5=€ 6=¬ e=€ [=[ ]=] '={ \\=} ,=◌¸"},
    {7, "° 1 2 3 4 5 6 7 8 9 0 ö - q w e r t y u i o p ð ' + a s d f g h j k l æ ´ z x c v b n m , . þ",
     "¨ ! \" # $ % & / ( ) = Ö _ Q W E R T Y U I O P Ð ? * A S D F G H J K L Æ ' Z X C V B N M ; : Þ",
     "5=€ 7={ 8=[ 9=] 0=} -=\\ q=@ e=é y=ý u=ú i=í o=ó ]=~ \\=` a=á '=^ m=µ E=É Y=Ý U=Ú I=Í O=Ó A=Á"},
    {8, nullptr, nullptr, "a=â e=ê i=î o=ô u=û w=ŵ y=ŷ A=Â E=Ê I=Î O=Ô U=Û W=Ŵ Y=Ŷ"},
    {9, "ё 1 2 3 4 5 6 7 8 9 0 - ъ я ш е р т ы у и о п ю щ э а с д ф г ч й к л ь ж з х ц в б н м , . /",
     "Ё ! @ # $ % ^ & * ( ) _ Ъ Я Ш Е Р Т Ы У И О П Ю Щ Э А С Д Ф Г Ч Й К Л Ь Ж З Х Ц В Б Н М < > ?",
     "a=а́ e=е́ i=и́ o=о́ u=у́ y=ы́ q=я́ [=ю́ \\=э́ `=ё́ A=А́ E=Е́ I=И́ O=О́ U=У́ Y=Ы́ Q=Я́ {=Ю́ |=Э́ ~=Ё́"},
    {10, "ё 1 2 3 4 5 6 7 8 9 0 - = й ц у к е н г ш щ з х ъ \\ ф ы в а п р о л д ж э я ч с м и т ь б ю .",
     "Ё ! \" № ; % : ? * ( ) _ + Й Ц У К Е Н Г Ш Щ З Х Ъ / Ф Ы В А П Р О Л Д Ж Э Я Ч С М И Т Ь Б Ю ,",
     "f=а́ t=е́ b=и́ j=о́ e=у́ s=ы́ '=э́ .=ю́ z=я́ `=ё́ F=А́ T=Е́ B=И́ J=О́ E=У́ S=Ы́ \"=Э́ >=Ю́ Z=Я́ ~=Ё́"},
    {11, "ذ 1 2 3 4 5 6 7 8 9 0 - = ض ص ث ق ف غ ع ه خ ح ج د \\ ش س ي ب ل ا ت ن م ك ط ئ ء ؤ ر لا ى ة و ز ظ",
     "ّ ! @ # $ % ^ & * ) ( _ + َ ً ُ ٌ لإ إ ‘ ÷ × ؛ < > | ِ ٍ ] [ لأ أ ـ ، / : \" ~ ْ } { لآ آ ’ , . ؟", ""},
    {12, "ذ 1 2 3 4 5 6 7 8 9 0 - = ق و ع ر ت ي ُ ِ ٌ ً ] [ \\ َ س د ف غ ه ج ك ل ؛ ء ز خ ش ث ب ن م ، . ؟",
     "ّ ! @ # $ % ^ & * ) ( _ + ٍ ٰ ظ ى ط ئ ؤ إ ْ آ } { | ا ص ض ة أ ح ـ « » : \" ذ ً ً ى لا ـ ة < > ?", ""},
    {13, "÷ ۱ ۲ ۳ ۴ ۵ ۶ ۷ ۸ ۹ ۰ - = ض ص ث ق ف غ ع ه خ ح ج چ پ ش س ی ب ل ا ت ن م ک گ ظ ط ز ر ذ د ئ و . /",
     "× ! ٬ ٫ ﷼ ٪ × ، * ) ( ـ + ْ ٌ ٍ ً ُ ِ َ ّ ] [ } { | ؤ ئ ي إ أ آ ة » « : ؛ ك ٓ ژ ٰ ‌ ٔ "
     "ء "
     "> "
     "< "
     "؟",
     ""},
    {14, nullptr, nullptr,
     "a=ą c=ć e=ę l=ł n=ń o=ó s=ś x=ź z=ż A=Ą C=Ć E=Ę L=Ł N=Ń O=Ó S=Ś X=Ź Z=Ż 6=◌^ 7=◌˛ 8=◌˙ 9=◌ˇ "
     "0=◌˘ -=◌° ==◌´ [=◌˝ ]=◌¨ \\=◌¸ 4=€"},
    {15, "\" 1 2 3 4 5 6 7 8 9 0 * - q w e r t y u ı o p ğ ü , a s d f g h j k l ş i z x c v b n m ö ç .",
     "é ! ' ^ + % & / ( ) = ? _ Q W E R T Y U I O P Ğ Ü ; A S D F G H J K L Ş İ Z X C V B N M Ö Ç :",
     "1=> 2=£ 3=# 4=$ 5=½ 7={ 8=[ 9=] 0=} -=\\ ==| q=@ e=€ [=◌¨ ]=◌~ \\=◌` a=æ s=ß ;=◌´ '=◌^ ,=× "
     ".=÷"},
    {16, "` 1 2 3 4 5 6 7 8 9 0 - = q ü e r t y u i o p ö ğ \\ a s d f g h j k l ı ə z x c v b n m ç ş .",
     "~ ! \" № ; % : ? * ( ) _ + Q Ü E R T Y U İ O P Ö Ğ / A S D F G H J K L I Ə Z X C V B N M Ç Ş ,",
     "`=◌` 6=◌^ '=◌´ [=◌¨ ]=◌~"},
    {17, nullptr, nullptr,
     "a=ā e=ē i=ī o=ō u=ū h=ḥ m=ṃ n=ṇ s=ś t=ṭ d=ḍ r=ṛ l=ḷ A=Ā E=Ē I=Ī O=Ō U=Ū H=Ḥ M=Ṃ N=Ṇ S=Ś "
     "T=Ṭ D=Ḍ R=Ṛ L=Ḷ 6=◌^ '=◌´ \"=◌¨ `=◌` ~=◌~ 7=◌ˇ -=◌¯ .=◌˙"},
    {18, nullptr, nullptr, "a=ā e=ē i=ī o=ō u=ū '=ʻ A=Ā E=Ē I=Ī O=Ō U=Ū -=◌¯ 6=◌^ `=◌` ;=◌´ [=◌¨ ]=◌ˇ ~=◌~ .=◌˙"},
    {19, nullptr, nullptr, "e=é E=É"},
    {20, nullptr, nullptr, "a=ā e=ē i=ī o=ō u=ū '=ʻ A=Ā E=Ē I=Ī O=Ō U=Ū"},
    {21, "; + ě š č ř ž ý á í é = ◌´ q w e r t z u i o p ú ) ◌¨ a s d f g h j k l ů § y x c v b n m , . -",
     "° 1 2 3 4 5 6 7 8 9 0 % ◌ˇ Q W E R T Z U I O P / ( ' A S D F G H J K L \" ! Y X C V B N M ? : _",
     CENTRAL_DEAD "q=\\ w=| e=€ [=÷ ]=× s=đ d=Đ f=[ g=] k=ł l=Ł ;=$ '=ß z=> x=# c=& v=@ b={ n=} ,=< "
                  ".=> /=*"},
    {22, "0 1 2 3 4 5 6 7 8 9 ö ü ó q w e r t z u i o p ő ú ű a s d f g h j k l é á y x c v b n m , . -",
     "§ ' \" + ! % / = ( ) Ö Ü Ó Q W E R T Z U I O P Ő Ú Ű A S D F G H J K L É Á Y X C V B N M ? : _",
     CENTRAL_DEAD "q=\\ w=| e=Ä i=Í o=Ó [=÷ ]=× a=ä s=đ d=Đ f=[ g=] j=í k=ł l=Ł ;=$ '=ß z=> x=# c=& "
                  "v=@ b={ n=} m=< /=*"},
    {23, nullptr, nullptr, "[:ă ]:î \\:â ;:ș ':ț {:Ă }:Î |:Â ::Ș \":Ț " CENTRAL_DEAD "e=€ s=ß d=đ D=Đ l=ł L=Ł"},
    {24, "¸ 1 2 3 4 5 6 7 8 9 0 ' + q w e r t z u i o p š đ ž a s d f g h j k l č ć y x c v b n m , . -",
     "¨ ! \" # $ % & / ( ) = ? * Q W E R T Z U I O P Š Đ Ž A S D F G H J K L Č Ć Y X C V B N M ; : _",
     CENTRAL_DEAD "q=\\ w=| e=€ f=[ g=] k=ł l=Ł m=§ v=@ b={ n=} /=*"},
    {25, "; + ľ š č ť ž ý á í é = ´ q w e r t z u i o p ú ä ň a s d f g h j k l ô § y x c v b n m , . -",
     "° 1 2 3 4 5 6 7 8 9 0 % ˇ Q W E R T Z U I O P / ( ) A S D F G H J K L \" ! Y X C V B N M ? : _",
     "1=~ 7=` q=\\ w=| e=€ [=÷ ]=× s=đ d=Đ f=[ g=] k=ł l=Ł ;=$ '=ß z=> x=# c=& v=@ b={ n=} ,=< .=> "
     "/=*"},
    {26, nullptr, nullptr, "c=č s=š z=ž e=ě r=ř n=ń o=ó l=ł w=ŵ x=ć C=Č S=Š Z=Ž E=Ě R=Ř N=Ń O=Ó L=Ł W=Ŵ X=Ć"},
    {27, nullptr, nullptr, "'=ʼ c=ç C=Ç a=á e=é i=í o=ó u=ú A=Á E=É I=Í O=Ó U=Ú /≠ x=č X=Č"},
    {28, "' 1 2 3 4 5 6 7 8 9 0 - = й ц у к е н г ш щ з х ї ґ ф і в а п р о л д ж є я ч с м и т ь б ю .",
     "ʼ ! \" № ; % : ? * ( ) _ + Й Ц У К Е Н Г Ш Щ З Х Ї Ґ Ф І В А П Р О Л Д Ж Є Я Ч С М И Т Ь Б Ю ,",
     "f=а́ t=е́ b=и́ j=о́ e=у́ s=і́ '=є́ .=ю́ z=я́ ]=ї́ F=А́ T=Е́ B=И́ J=О́ E=У́ S=І́ \"=Є́ >=Ю́ Z=Я́ }=Ї́ "
     "`=ё ~=Ё"},
    {29, "¸ 1 2 3 4 5 6 7 8 9 0 ' + q w e r t z u i o p š đ ž a s d f g h j k l č ć y x c v b n m , . -",
     "¨ ! \" # $ % & / ( ) = ? * Q W E R T Z U I O P Š Đ Ž A S D F G H J K L Č Ć Y X C V B N M ; : _",
     CENTRAL_DEAD "q=\\ w=| e=€ f=[ g=] k=ł l=Ł m=§ v=@ b={ n=} /=*"},
    {30, "ˇ 1 2 3 4 5 6 7 8 9 0 + ◌´ q w e r t y u i o p ü õ ' a s d f g h j k l ö ä z x c v b n m , . -",
     "~ ! \" # ¤ % & / ( ) = ? ◌` Q W E R T Y U I O P Ü Õ * A S D F G H J K L Ö Ä Z X C V B N M ; : _",
     "2=@ 3=£ 4=$ 5=€ 7={ 8=[ 9=] 0=} -=\\ s=š S=Š z=ž Z=Ž ]=◌~ `=◌ˇ 6=◌^ ==◌¯ ;=◌¸ '=◌˛ .=◌˙"},
    {31, nullptr, nullptr,
     "a=ā c=č e=ē g=ģ i=ī k=ķ l=ļ n=ņ s=š u=ū z=ž o=õ r=ŗ A=Ā C=Č E=Ē G=Ģ I=Ī K=Ķ L=Ļ N=Ņ S=Š U=Ū "
     "Z=Ž O=Õ R=Ŗ 4=€ '=◌´ `=◌` 6=◌^ -=◌¯ ~=◌~ 7=◌ˇ ,=◌¸ [=◌˛ .=◌˙"},
    {32, "` ą č ę ė į š ų ū 9 0 - ž q w e r t y u i o p [ ] \\ a s d f g h j k l ; ' z x c v b n m , . /",
     "~ Ą Č Ę Ė Į Š Ų Ū ( ) _ Ž Q W E R T Y U I O P { } | A S D F G H J K L : \" Z X C V B N M < > ?",
     "1=1 2=2 3=3 4=4 5=5 6=6 7=7 8=8 ==€ e=€ !=! @=@ #=# $=$ %=% ^=^ &=& *=*"},
    {33, nullptr, nullptr, "e=ê o=ô E=Ê O=Ô s=š S=Š"},
    {34, nullptr, nullptr, "e=ê o=ô E=Ê O=Ô s=š S=Š"},
    {35, "ё 1 2 3 4 5 6 7 8 9 0 - = й ц у к е н г ш ў з х ' \\ ф ы в а п р о л д ж э я ч с м і т ь б ю .",
     "Ё ! \" № ; % : ? * ( ) _ + Й Ц У К Е Н Г Ш Ў З Х ' / Ф Ы В А П Р О Л Д Ж Э Я Ч С М І Т Ь Б Ю ,",
     "f=а́ t=е́ j=о́ e=у́ s=ы́ '=э́ .=ю́ z=я́ b=і́ `=ё́ F=А́ T=Е́ J=О́ E=У́ S=Ы́ \"=Э́ >=Ю́ Z=Я́ B=І́ ~=Ё́"},
    {36, "ч 1 2 3 4 5 6 7 8 9 0 - = я в е р т ъ у и о п ш щ ю а с д ф г х й к л ; ' з ь ц ж б н м , . /",
     "Ч ! @ № $ % € § * ( ) – + Я В Е Р Т Ъ У И О П Ш Щ Ю А С Д Ф Г Х Й К Л : \" З ѝ Ц Ж Б Н М „ “ ?",
     "a=а́ e=е́ i=и́ o=о́ u=у́ y=ъ́ q=я́ \\=ю́ A=А́ E=Е́ I=И́ O=О́ U=У́ Y=Ъ́ Q=Я́ |=Ю́"},
    {37, "` 1 2 3 4 5 6 7 8 9 0 ' + љ њ е р т з у и о п ш ђ ж а с д ф г х ј к л ч ћ ѕ џ ц в б н м , . -",
     "~ ! \" # $ % & / ( ) = ? * Љ Њ Е Р Т З У И О П Ш Ђ Ж А С Д Ф Г Х Ј К Л Ч Ћ Ѕ Џ Ц В Б Н М ; : _",
     "a=а́ e=е́ i=и́ o=о́ u=у́ A=А́ E=Е́ I=И́ O=О́ U=У́ 5=€"},
    {38, nullptr, nullptr, "e=ɛ o=ɔ n=ŋ d=ɗ b=ɓ k=ƙ y=ƴ E=Ɛ O=Ɔ N=Ŋ D=Ɗ B=Ɓ K=Ƙ Y=Ƴ '=◌´ `=◌` .=◌̣"},
    {39, nullptr, nullptr, "c=ĉ g=ĝ h=ĥ j=ĵ s=ŝ u=ŭ C=Ĉ G=Ĝ H=Ĥ J=Ĵ S=Ŝ U=Ŭ 6=◌^ 7=◌˘ '=◌´ \"=◌¨ `=◌` ~=◌~ ,=◌¸"},
    {40, nullptr, nullptr,
     "a=â e=ê i=î o=ô u=û w=ŵ y=ŷ A=Â E=Ê I=Î O=Ô U=Û W=Ŵ Y=Ŷ 6=◌^ 7=◌˘ '=◌´ \"=◌¨ `=◌` ~=◌~ ,=◌¸ "
     "4=€"},
    {41, nullptr, nullptr,
     "a=ä o=ö u=ü e=ë s=ş z=ž c=č A=Ä O=Ö U=Ü E=Ë S=Ş Z=Ž C=Č 6=◌^ '=◌´ \"=◌¨ `=◌` ~=◌~ 7=◌ˇ -=◌¯ "
     ".=◌˙"},
    {42, nullptr, nullptr, "a=ã e=ẽ i=ĩ o=õ u=ũ y=ỹ n=ñ g=g̃ '=ʼ A=Ã E=Ẽ I=Ĩ O=Õ U=Ũ Y=Ỹ N=Ñ G=G̃"},
    {43, nullptr, nullptr, "a=à e=é o=ô n=ñ i=ì A=À E=É O=Ô N=Ñ I=Ì"},
    {44, "՝ ։ ձ յ ՛ , - . « » օ ռ ժ խ ւ է ր տ ե ը ի ո պ չ ջ ' ա ս դ ֆ ք հ ճ կ լ թ փ զ ց գ վ բ ն մ շ ղ ծ",
     "՜ 1 Ձ Յ 3 4 9 և 0 ( Օ Ռ Ժ Խ Ւ Է Ր Տ Ե Ը Ի Ո Պ Չ Ջ ՞ Ա Ս Դ Ֆ Ք Հ Ճ Կ Լ Թ Փ Զ Ց Գ Վ Բ Ն Մ Շ Ղ Ծ", ""},
    {45, "` ă â ê ô ◌` ◌ˀ ◌~ ◌´ ◌̣ đ - ₫ q w e r t y u i o p ư ơ \\ a s d f g h j k l ; ' z x c v b n m , . /",
     "~ Ă Â Ê Ô % ^ & * ( Đ _ + Q W E R T Y U I O P Ư Ơ | A S D F G H J K L : \" Z X C V B N M < > ?", ""},
    {46, "` 1 2 3 4 5 6 7 8 9 0 - = ; ς ε ρ τ υ θ ι ο π [ ] \\ α σ δ φ γ η ξ κ λ ◌´ ' ζ χ ψ ω β ν μ , . /",
     "~ ! @ # $ % ^ & * ( ) _ + : ΅ Ε Ρ Τ Υ Θ Ι Ο Π { } | Α Σ Δ Φ Γ Η Ξ Κ Λ ◌¨ \" Ζ Χ Ψ Ω Β Ν Μ < > ?",
     "e=€ 2=² 3=³ 5=§ 6=¶ 0=° ==± `=◌`"},
    {47, "; 1 2 3 4 5 6 7 8 9 0 - = / ' ק ר א ט ו ן ם פ ] [ \\ ש ד ג כ ע י ח ל ך ף , ז ס ב ה נ מ צ ת ץ .",
     "~ ! @ # $ % ^ & * ) ( _ + Q W E R T Y U I O P } { | A S D F G H J K L : \" Z X C V B N M > < ?",
     "a=ַ s=ָ d=ּ f=ְ g=ֵ h=ֶ j=ִ k=ֹ l=ֻ e=€ 3=₪ ;=ׂ '=ׁ"},
};
// clang-format on

#undef CENTRAL_DEAD

}  // namespace

// The result points into a constant table that lives as long as the program, so callers neither
// free nor copy it. In the table, plain and shift are either both null or both given, and a caller
// has to put kUsPlain and kUsShift in place of the nulls. The changes are never null: layouts
// without any, such as 2 and 44, hold an empty string. Ids 24 and 29 have the same text in
// separate entries, and so do 33 and 34, so an edit to one of a pair does not reach the other.
const KeyLayoutText* FindLayoutText(int keyboardId)
{
    // The search compares the id field and not the index, so entries may stand in any order,
    // though they now run from 1 to 47. The first match wins, which means a second entry with an
    // id already in use would not be reached. Id 3 stops at the third entry, while 0 or 48 is
    // compared with all 47. As kLayouts is a built-in array, the iterators are plain pointers and
    // the result can be returned as it is.
    const auto* found = std::find_if(std::begin(kLayouts), std::end(kLayouts),
                                     [keyboardId](const KeyLayoutText& layout) { return layout.id == keyboardId; });
    // std::end is one past the last entry and must not be dereferenced, so a miss becomes null
    // here and callers have to test for it. No range check comes before the search, because
    // negative, zero and too large ids simply match nothing.
    return found == std::end(kLayouts) ? nullptr : found;
}

}  // namespace keyboard_data
