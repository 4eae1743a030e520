#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class TCU2004FormFileObject;

// The command-line tool over the engine, for scripts and batch work: shows, reads and writes
// the fields of a CU form file and prints its ELS tag lines. Every failure is one line on the
// error stream naming the file and the problem, with exit status 2.
class CuformApp {
public:
    static constexpr int ExitOk = 0;
    static constexpr int ExitBadInput = 2;

    CuformApp(std::ostream& Out, std::ostream& Err) : FOut(Out), FErr(Err) {}

    // Args without the program name. Returns the exit status.
    int run(const std::vector<std::string>& Args);

private:
    int show(const std::string& File);
    int get(const std::string& File, const std::string& Field);
    int set(const std::string& File, const std::vector<std::string>& Assignments);
    int tags(const std::string& File);
    int usage(std::ostream& Stream, int Status);

    // Loads an existing form file; false (after reporting) when it is missing or unreadable.
    bool loadExisting(TCU2004FormFileObject& Form, const std::string& File);
    bool parseFieldNumber(const std::string& Text, int& FieldNo);
    int fail(const std::string& Subject, const std::string& Problem);

    std::ostream& FOut;
    std::ostream& FErr;
};
