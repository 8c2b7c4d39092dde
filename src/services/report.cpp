#include "services/report.h"

namespace tg {

namespace {
std::string tail(std::string_view message, Address where) {
  std::string out(message);
  out += " in ";
  out += "module ";
  out += "TOOTHGN ";
  out += " at address ";
  out += where.text();
  out += "\r\n";
  return out;
}
}  // namespace

std::string stop_report(Address where) { return "\r\n\r\n" + tail("STOP", where); }

std::string error_report(std::string_view message, Address where) {
  return "\r\n" + tail(message, where);
}

}  // namespace tg
