#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The options and operands of the batch commands, "validate" and "els". Options may stand
// anywhere among the files, short ones may be joined ("-rv", "-j4"), and "--" ends them, so a
// file whose name begins with "-" can still be given.
class BatchArguments {
public:
    static constexpr unsigned MaxJobs = 1024;

    bool ListAll = false;   // --all, -v: every error line (validate)
    bool Json = false;      // --json: one JSON object per form (validate)
    bool Recursive = false; // -r: into subfolders
    unsigned Jobs = 0;      // -j N: threads; 0 for one per processor
    std::vector<std::string> Operands;

    // Parses Args (after the command name). Options of "validate" only are refused unless
    // ValidateOptions. Returns the problem, as "OPTION: what is wrong", or nothing.
    std::optional<std::string> parse(const std::vector<std::string>& Args, bool ValidateOptions);

    // The threads to use: Jobs, or the processors this process may run on.
    unsigned threads() const;

private:
    std::optional<std::string> parseLong(std::string_view Arg, bool ValidateOptions);
    std::optional<std::string> parseShort(const std::vector<std::string>& Args, std::size_t& Index,
                                          bool ValidateOptions);
    std::optional<std::string> parseJobs(std::string_view Text);
};
