#include "listings/print_report.h"

namespace tg {

void print_question(State&, Machine&) {}
void print_report(State&, Machine&) {}

}  // namespace tg
