/*
 * ParseHostOptions turns an argument list into THostOptions, or gives no options and a one-line
 * error text. Without flags the folder is ".", the reference equals the client id, forms are found
 * by published handle and the workstation is started. --help also gives no options but an empty
 * error, so a caller tells help from a mistake by the error text.
 */
#include "hostsim/HostOptions.h"

#include <gtest/gtest.h>

namespace {

// Takes the list by value, so tests can pass brace lists straight in.
std::optional<THostOptions> parse(std::vector<std::string> args, std::string& error) {
    return ParseHostOptions(args, error);
}

TEST(HostOptions, DefaultsAndValues) {
    std::string error;
    auto options = parse({"--client", "1234"}, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Dir, ".");
    EXPECT_EQ(options->ClientReference, "1234") << "the reference defaults to the id";
    EXPECT_EQ(options->FindBy, THostOptions::TFindBy::PublishedHandle);
    EXPECT_TRUE(options->StartWorkstation);

    // The agent address splits on commas into six parts: the trailing comma gives an empty sixth
    // part, while seven parts are refused.
    options =
        parse({"--client", "7", "--dir", "/data/Clients", "--readonly", "--find", "enumeration",
               "--agent-address", "a,b,SYDNEY,NSW,2000,", "--test-return", "Y", "--no-workstation"},
              error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->Dir, "/data/Clients");
    EXPECT_TRUE(options->ReadOnly);
    EXPECT_FALSE(options->StartWorkstation);
    EXPECT_EQ(options->FindBy, THostOptions::TFindBy::Enumeration);
    EXPECT_EQ(options->AgentAddress[2], "SYDNEY");
    EXPECT_EQ(options->AgentAddress[5], "");
    EXPECT_EQ(options->TestReturn, "Y");
}

TEST(HostOptions, MistakesAreExplainedInOneLine) {
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{}, "--client is required"},
        {{"--client", "12a"}, "the client id must be a whole number: 12a"},
        {{"--client", "../1"}, "the client id must be a whole number: ../1"},
        {{"--client", "99999999999"}, "the client id must be a whole number: 99999999999"},
        {{"--client", "1", "--find", "both"}, "bad value for --find: both"},
        {{"--client", "1", "--agent-address", "1,2,3,4,5,6,7"},
         "bad value for --agent-address: 1,2,3,4,5,6,7"},
        {{"--client", "1", "--dir"}, "--dir needs a value"},
        {{"--client", "1", "--colour", "red"}, "unknown option --colour (see --help)"},
    };
    for (const auto& [args, message] : cases) {
        std::string error;
        EXPECT_FALSE(parse(args, error));
        EXPECT_EQ(error, message);
    }
    // "stale" shows that help empties the error instead of leaving it as it was.
    std::string error = "stale";
    EXPECT_FALSE(parse({"--help"}, error));
    EXPECT_EQ(error, "") << "help is no mistake";
}

} // namespace
