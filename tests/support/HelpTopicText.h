#pragma once

// Two help topics as an author writes them: wrapped at some width, a list, an item wrapped with a
// deeper indent, and a plain paragraph right after the list.
inline const char* const HelpText = R"(Notes before the first topic are not shown.
[12001] Client Details
Shows the client type and client ID from the host, the client's name, tax file
number and business number,
and the tax agent's details.

Groups:
  Client name - the name in one of two
      layouts.
  Tax agent - read-only.
Agent details cannot be changed here.
[12002] Action Details
)";
