// The terminal tests measure text as a UTF-8 terminal shows it, whatever
// locale they were started in.
#include <gtest/gtest.h>

#include <clocale>

namespace {

class Utf8Locale : public testing::Environment {
public:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr) << "no C.UTF-8 locale"; }
};

const testing::Environment* const kUtf8Locale = testing::AddGlobalTestEnvironment(new Utf8Locale);

} // namespace
