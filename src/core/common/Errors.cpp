#include "common/Errors.h"

namespace kovanor::common {

namespace {

// Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) about the
// chain of operator+ that would say the same.
std::string conversionMessage(std::string_view text)
{
    std::string message;
    message.reserve(text.size() + 40);
    message.append("'").append(text).append("' is not a valid floating point value");
    return message;
}

} // namespace

ConversionError::ConversionError(std::string_view text)
    : std::runtime_error(conversionMessage(text))
    , text_(text)
{
}

} // namespace kovanor::common
