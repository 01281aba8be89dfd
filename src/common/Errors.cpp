/*
 * Builds the conversion message quoting the rejected text, which is also kept.
 */
#include "common/Errors.h"

namespace kovanor::common {

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error("'" + std::string(text) + "' is not a valid floating point value"), text_(text)
{
}

}  // namespace kovanor::common
