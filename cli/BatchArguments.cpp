/*
 * Parses the options and operands of the batch commands in one pass. Long options are matched
 * whole by name, short ones letter by letter so that several can share one word, and -j takes its
 * number from the rest of its word or from the next argument. Flags is a table of pointers to the
 * bool members each option sets, each marked as validate-only or not. The first problem stops
 * parsing and comes back as text. threads() later turns Jobs into a thread count.
 */
#include "cli/BatchArguments.h"

#include "base/TextUtils.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace {

// One boolean option: its spellings, the member it sets through a pointer-to-member, and whether
// only validate takes it.
struct Flag {
    std::string_view Long; // empty when there is none
    char Short;            // 0 when there is none
    bool BatchArguments::*Member;
    bool ValidateOnly;
};

constexpr Flag Flags[] = {
    {"--all", 'v', &BatchArguments::ListAll, true},
    {"--json", 0, &BatchArguments::Json, true},
    {"--recursive", 'r', &BatchArguments::Recursive, false},
};

constexpr char JobsOption = 'j';

std::optional<std::string> notForCommand(std::string_view Option) {
    return std::string(Option) + ": an option of validate only (see cuform --help)";
}

std::optional<std::string> unknown(std::string_view Option) {
    return std::string(Option) + ": unknown option (see cuform --help)";
}

} // namespace

std::optional<std::string> BatchArguments::parse(const std::vector<std::string>& Args,
                                                 bool ValidateOptions) {
    bool optionsEnded = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        std::optional<std::string> problem;
        // A lone "-" and anything after "--" are operands, so files whose names begin with "-" can
        // still be given.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            Operands.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg[1] == '-')
            problem = parseLong(arg, ValidateOptions);
        else
            problem = parseShort(Args, i, ValidateOptions);
        if (problem)
            return problem;
    }
    return std::nullopt;
}

std::optional<std::string> BatchArguments::parseLong(std::string_view Arg, bool ValidateOptions) {
    for (const Flag& flag : Flags)
        if (flag.Long == Arg) {
            if (flag.ValidateOnly && !ValidateOptions)
                return notForCommand(Arg);
            // A flag given twice just sets its member again.
            this->*flag.Member = true;
            return std::nullopt;
        }
    return unknown(Arg);
}

std::optional<std::string> BatchArguments::parseShort(const std::vector<std::string>& Args,
                                                      std::size_t& Index, bool ValidateOptions) {
    const std::string& arg = Args[Index];
    for (std::size_t pos = 1; pos < arg.size(); ++pos) {
        const char letter = arg[pos];
        if (letter == JobsOption) {
            // The rest of the word is the number, or else the next argument.
            if (pos + 1 < arg.size())
                return parseJobs(std::string_view(arg).substr(pos + 1));
            if (Index + 1 >= Args.size())
                return "-j: the number of threads is missing";
            // Index is advanced here, so the caller's loop skips the number: "-j 4" uses up two
            // arguments.
            return parseJobs(Args[++Index]);
        }
        const Flag* found = nullptr;
        for (const Flag& flag : Flags)
            if (flag.Short != 0 && flag.Short == letter)
                found = &flag;
        const std::string option{'-', letter};
        if (!found)
            return unknown(option);
        if (found->ValidateOnly && !ValidateOptions)
            return notForCommand(option);
        this->*found->Member = true;
    }
    return std::nullopt;
}

std::optional<std::string> BatchArguments::parseJobs(std::string_view Text) {
    int jobs = 0;
    // Only digits are accepted before TryParseInt, so "+4", " 4" and "4x" are refused; "0" and
    // "1025" then fail the range of 1 to MaxJobs.
    const bool digitsOnly =
        !Text.empty() && Text.find_first_not_of("0123456789") == std::string_view::npos;
    if (!digitsOnly || !TryParseInt(Text, jobs) || jobs < 1 || jobs > static_cast<int>(MaxJobs))
        return "-j " + std::string(Text) + ": expected a number of threads from 1 to " +
               std::to_string(MaxJobs);
    Jobs = static_cast<unsigned>(jobs);
    return std::nullopt;
}

unsigned BatchArguments::threads() const {
    if (Jobs > 0)
        return Jobs;
    // The processors this process may use, which a container or taskset may make fewer than
    // the machine has.
    cpu_set_t set;
    if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
    // hardware_concurrency may report 0 when it cannot tell, so at least one thread is used.
    return std::max(1u, std::thread::hardware_concurrency());
}
