#include "program/builtin_data.h"

#include "program/texts.h"
#include "services/cp866.h"

namespace tg {

std::vector<std::string> builtin_data() {
  std::vector<std::string> records;
  for (std::string_view record : texts::data_records) records.push_back(cp866(record));
  return records;
}

}  // namespace tg
