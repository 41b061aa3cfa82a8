/*
 * Turns the exception being handled into one line of text and an exit code, by throwing it again
 * and letting the catch clauses sort it.
 */
#include "headless/exit_codes.h"

#include <filesystem>
#include <new>
#include <ostream>

#include "headless/headless_driver.h"
#include "platform/core/resources.h"

namespace cw {

int ReportFailure(std::ostream& err) {
  try {
    // With no exception in flight this would call std::terminate. The clauses run from specific to
    // general: std::exception placed earlier would swallow the named types.
    throw;
  } catch (const BadArguments& e) {
    err << e.what() << '\n';
    return kExitBadArguments;
  } catch (const CannotWrite& e) {
    err << "error: " << e.what() << '\n';
    return kExitCannotWrite;
  } catch (const ScriptFailure& e) {
    err << "script failed: " << e.what() << '\n';
    return kExitScriptFailed;
  } catch (const std::bad_alloc&) {
    err << "bad data: out of memory\n";
    return kExitBadData;
  } catch (const std::exception& e) {
    err << "bad data: " << e.what() << '\n';
    return kExitBadData;
  } catch (...) {
    err << "bad data: an unknown failure\n";
    return kExitBadData;
  }
}

}  // namespace cw
