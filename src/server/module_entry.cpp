// The server's module's one entry (see server/serve_module.h).
#include <exception>
#include <iostream>
#include <new>

#include "design/gear_data.h"
#include "server/serve.h"
#include "server/serve_module.h"

extern "C" __attribute__((visibility("default"))) int toothgn_serve(const char* build, const tg::ServeCall* call) {
  if (!build || !call || tg::serve_module_build() != build) return tg::serve_module_refused;
  // Nothing is thrown across into the program, whose catch clauses need not know the
  // module's types.
  try {
    return tg::serve(call->args, call->io, tg::gear_fields(), call->kernels);
  } catch (const std::bad_alloc&) {
    call->io.err << "toothgn: not enough memory for the server\n";
  } catch (const std::exception& e) {
    call->io.err << "toothgn: " << e.what() << "\n";
  }
  return 1;
}
