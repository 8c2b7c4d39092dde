// Every text the program shows or prints, in one place. They are written here in
// UTF-8 and sent in code page 866 (see cp866()). Several Russian words contain Latin
// letters of the same shape; they are part of the texts.
#pragma once

#include <array>
#include <string_view>

namespace tg::texts {

inline constexpr std::string_view title = " Иcxogныe gaнныe gля pacчeтa u мogeлupoвaнuя: ";
inline constexpr std::string_view correction_question = " Для корректировки данных введите k, иначе - n: ";
inline constexpr std::string_view row_question = " Для корректировки данных введите номер строки: ";
inline constexpr std::string_view answer_prompt = "                  -";
inline constexpr std::string_view boundary_radius = " Paguуc oкpужнocтu гpaнuчныx тoчeк Rl=";
inline constexpr std::string_view press_any_key = " Press any key. ";
inline constexpr std::string_view heading_fillet = " Координаты точек переходной кривой :";
inline constexpr std::string_view heading_profile = " Координаты точек профиля зуба :";
inline constexpr std::string_view heading_shortened = " Коoрдинаты точек укороченной эвольвенты :";
inline constexpr std::string_view heading_lengthened = " Координаты точек удлиненной эвольвенты :";
inline constexpr std::string_view print_question = " Для вывода на печать введите 1, иначе 0 -";
inline constexpr std::string_view paper_fillet = " Co-ordinates points of the transitional curve:";
inline constexpr std::string_view paper_profile = " Co-orinates points of the profile of the tooth:";
inline constexpr std::string_view paper_shortened = " Co-ordinates points of the shorten evolvent:";
inline constexpr std::string_view paper_lengthened = " Co-ordinates points of the lengthen evolvent:";
inline constexpr std::string_view paper_data = "  Исходные данные:";

// Pieces of the coordinate lines, the summary line and the printed data line.
inline constexpr std::string_view stem_xpk = " Xpk(";
inline constexpr std::string_view stem_ypk = " Ypk(";
inline constexpr std::string_view stem_xpr = " Xpr(";
inline constexpr std::string_view stem_ypr = " Ypr(";
inline constexpr std::string_view stem_xev = " Xev(";
inline constexpr std::string_view stem_yev = " Yev(";
inline constexpr std::string_view stem_xlv = " Xlv(";
inline constexpr std::string_view stem_ylv = " Ylv(";
inline constexpr std::string_view close_index = ")=";
inline constexpr std::string_view screen_separator = "    ";
inline constexpr std::string_view paper_involute_separator = "   ";
inline constexpr std::string_view xmin = " Xmin=";
inline constexpr std::string_view ymin = " Ymin=";
inline constexpr std::string_view data_z = "  Z =";
inline constexpr std::string_view data_m = "  M =";
inline constexpr std::string_view data_x = " X =";
inline constexpr std::string_view data_beta = " BETA =";
inline constexpr std::string_view data_dely = " DELY=";
inline constexpr std::string_view break_text = "*Break*";
inline constexpr std::string_view end_of_input = "End of input";

// Between the row number and the label of a table row.
inline constexpr std::string_view row_point = ".";

// An outline file not written: this, the file's name, ": " and the reason; after the
// program's name on standard error, alone in a table's error column.
inline constexpr std::string_view outline_failed = "cannot write the outline to ";

// The built-in data: the default parameter table as four text records of items
// separated by commas: label 1, value 1, label 2, value 2, ...
inline constexpr std::array<std::string_view, 4> data_records = {
    " Мogуль                       m=,20,Чucлo зубьeв                 z=,10,Угoл npoфuля               alf=,20",
    " Koэфф. выcoты зубa          ha=, 1,Koэфф. paguaльнoгo зaзopa    c=,.25",
    " Угoл нaклoнa лuнuu зубa   beta=, 0,Koэфф. cмeщeнuя              x=,.416",
    " Коэфф.уравнит. смещения   dely=, 0",
};

}  // namespace tg::texts
