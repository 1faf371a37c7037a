// Splits a command line into switches and their values. A switch is a word that starts with '-'
// (a '/' starts a path here); its value follows a colon and runs to the next blank, or is
// enclosed in double quotes: -play:"/home/me/my trips/replay.cmd". Other words, and words in
// double quotes, are arguments such as file names: nothing inside them counts as a switch.
#pragma once

#include <map>
#include <string>

class CCmdLineParser {
  public:
    // Parses text unless it is null. Without case sensitivity keys are stored and looked up
    // in lower case.
    explicit CCmdLineParser(const char16_t* commandLine = nullptr, bool caseSensitive = false);
    virtual ~CCmdLineParser();

    // Replaces the stored text and the switches.
    void Parse(const char16_t* commandLine);

    // The key was given, with or without a value.
    bool HasKey(const char16_t* key) const;
    // The key was given with a non-empty value.
    bool HasVal(const char16_t* key) const;
    // The value, or null when the key was not given.
    const char16_t* GetVal(const char16_t* key) const;
    // Copies the value into value; false (value untouched) when the key was not given.
    bool GetVal(const char16_t* key, std::u16string& value) const;

  private:
    std::u16string Key(std::u16string_view key) const;
    void Insert(std::u16string_view key, std::u16string_view value);
    const std::u16string* Find(const char16_t* key) const;

    std::u16string m_commandLine;
    std::map<std::u16string, std::u16string> m_switches;
    bool m_caseSensitive;
};
