// Names in words for the cases of parameterised suites: gtest and ctest show
// `Prefix/Suite.Test/name`, and a failure prints the case through its PrintTo.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace tbtest {

// `text` as a test name: letters and digits stay, a '-' before a digit becomes "minus" and a
// '-' standing alone "dash", any other run of characters becomes one '_' (none at either end).
inline std::string caseName(const std::string& text)
{
    // Past either end, or neither a letter, a digit nor another '-'.
    auto apart = [&](size_t i) {
        return i >= text.size() || (!std::isalnum(static_cast<unsigned char>(text[i])) && text[i] != '-');
    };
    std::string name;
    bool gap = false;
    auto add = [&](const std::string& word, bool joined) {
        if (!name.empty() && (gap || !joined))
            name += '_';
        gap = false;
        name += word;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isalnum(c))
            add(std::string(1, static_cast<char>(c)), true);
        else if (c == '-' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
            add("minus", false);
        else if (c == '-' && (i == 0 || apart(i - 1)) && apart(i + 1))
            add("dash", false);
        else
            gap = true;
    }
    return name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P: the case as its PrintTo writes it, through caseName.
struct PrintedName {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return caseName(::testing::PrintToString(info.param));
    }
};

}  // namespace tbtest
