// The fuzzers' way of handing an input to code that reads files: one
// temporary file per process, rewritten for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Starts the session in a temporary directory of its own (once).
void StartFuzzSession();

// Writes the input to the process's input file; its host path.
const std::string& WriteFuzzInput(const uint8_t* data, size_t size);
