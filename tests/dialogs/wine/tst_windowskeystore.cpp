// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Windows key store against the real registry, file system and process start.
// run-wine-test.sh writes the registry values below TestKey and runs this program with the
// argument "run". Started with no arguments, the program is the child that the start tests
// launch: it notes its argument count in started.txt beside itself and ends.

#include "registryvalue.h"
#include "windowskeystore.h"

#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// Ties the KeyStore constants to the Windows ones at compile time, then exercises WindowsKeyStore
// at run time. Each expectation goes through check(), which prints a line and counts failures
// without stopping, and main() turns that count into the exit status. The file tests must run
// before the start tests, because they create the scratch directory and the folder that the start
// tests use. The start tests copy this very program and launch the copy, which takes the child
// branch of main().
static_assert(KeyStore::ReadAccess == KEY_READ);
static_assert(KeyStore::Success == ERROR_SUCCESS);
static_assert(KeyStore::FileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(KeyStore::MoreData == ERROR_MORE_DATA);
static_assert(KeyStore::TypeText == REG_SZ);
static_assert(KeyStore::TypeNumber == REG_DWORD);

namespace {

const std::string TestKey = "SOFTWARE\\ZD6152KeyStoreTest";
const std::string Scratch = "C:\\zdkeystore";

int failures = 0;

void check(bool ok, const std::string &what)
{
    std::printf("%s: %s\n", ok ? "PASS" : "FAIL", what.c_str());
    if (!ok)
        ++failures;
}

std::string modulePath()
{
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

// The marker's place comes from the program's own path: "C:\zdkeystore\child dir\child & info.exe"
// gives "C:\zdkeystore\child dir\started.txt". Append mode keeps the line of an earlier start, so
// two starts leave two lines.
int runAsChild(int argc)
{
    const std::string self = modulePath();
    std::ofstream(self.substr(0, self.find_last_of('\\')) + "\\started.txt", std::ios::app)
        << "argc=" << argc << "\n";
    return 0;
}

struct Query
{
    std::int32_t result;
    KeyStore::Value value;
};

// Opens TestKey, reads one value and closes the key again. If the open fails, its code is returned
// with an empty value and there is no handle to close; a caller cannot tell from the result which
// of the two steps failed.
Query query(WindowsKeyStore &store, const std::string &name)
{
    KeyStore::Handle key = 0;
    Query q{store.openKey(KeyStore::LocalMachine, TestKey, KeyStore::ReadAccess, key), {}};
    if (q.result != KeyStore::Success)
        return q;
    q.result = store.queryValue(key, name, q.value);
    store.closeKey(key);
    return q;
}

void testRegistry()
{
    WindowsKeyStore store;
    // Checked at run time because a reinterpret_cast is not allowed in a constant expression.
    check(reinterpret_cast<KeyStore::Handle>(HKEY_LOCAL_MACHINE) == KeyStore::LocalMachine,
          "LocalMachine is the local machine root's handle");

    // One registry value and what reading it must give. Type and size count only when the result
    // is Success; an empty optional as text means the value has no text form, which differs from
    // an empty string.
    struct Case
    {
        const char *name;
        std::int32_t result;
        std::uint32_t type;
        std::uint32_t size;
        std::optional<std::string> text;
    };
    // 1023 characters and the terminating zero make 1024 bytes, the largest size expected to be
    // read here.
    const std::string fits(1023, 'y');
    // Text sizes include the terminating zero: "C:\Tools\info.exe" has 17 characters and so 18
    // bytes, and the empty text has 1.
    const std::vector<Case> cases{
        {"Text", KeyStore::Success, REG_SZ, 18, std::string("C:\\Tools\\info.exe")},
        {"Number", KeyStore::Success, REG_DWORD, 4, std::string("261")},
        {"EmptyText", KeyStore::Success, REG_SZ, 1, std::string()},
        {"NoData", KeyStore::Success, REG_BINARY, 0, std::nullopt},
        {"Binary", KeyStore::Success, REG_BINARY, 3, std::nullopt},
        {"Fits", KeyStore::Success, REG_SZ, 1024, fits},
        {"TooLong", KeyStore::MoreData, 0, 0, std::nullopt},
        {"Missing", KeyStore::FileNotFound, 0, 0, std::nullopt},
    };
    for (const Case &c : cases) {
        const Query q = query(store, c.name);
        check(q.result == c.result, std::string(c.name) + ": result " + std::to_string(q.result));
        // After a failed read there is no value to compare; a result other than the expected one
        // has already been counted above.
        if (q.result != KeyStore::Success || c.result != KeyStore::Success)
            continue;
        check(q.value.type == c.type,
              std::string(c.name) + ": type " + std::to_string(q.value.type));
        check(q.value.size == c.size,
              std::string(c.name) + ": size " + std::to_string(q.value.size));
        check(registryValueText(q.value) == c.text, std::string(c.name) + ": text");
    }
    // The byte 0xff matches only if the data is held as unsigned bytes.
    const Query binary = query(store, "Binary");
    check(binary.value.data[0] == 0x01 && binary.value.data[1] == 0x02 &&
              binary.value.data[2] == 0xff,
          "Binary: data bytes");

    KeyStore::Handle key = 0;
    check(store.openKey(KeyStore::LocalMachine, TestKey + "\\Missing", KeyStore::ReadAccess, key) ==
              KeyStore::FileNotFound,
          "missing key: not found");

    // A key opened for reading refuses writes.
    check(store.openKey(KeyStore::LocalMachine, TestKey, KeyStore::ReadAccess, key) ==
              KeyStore::Success,
          "open for reading");
    const BYTE data[] = {'x', 0};
    check(RegSetValueExA(reinterpret_cast<HKEY>(key), "Written", 0, REG_SZ, data, sizeof data) ==
              ERROR_ACCESS_DENIED,
          "a key opened for reading refuses a write");
    store.closeKey(key);
    // Reads through a freshly opened key, so it confirms the refusal from the registry's own
    // contents.
    check(query(store, "Written").result == KeyStore::FileNotFound, "nothing was written");
}

bool createFile(const std::string &path, DWORD attributes)
{
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    // Attributes are set in a second step, after the handle is closed; a normal file needs none.
    return attributes == FILE_ATTRIBUTE_NORMAL || SetFileAttributesA(path.c_str(), attributes);
}

void testFiles()
{
    WindowsKeyStore store;
    // The results are ignored because the call also fails when the directory is left from an
    // earlier run.
    CreateDirectoryA(Scratch.c_str(), nullptr);
    CreateDirectoryA((Scratch + "\\folder").c_str(), nullptr);
    check(createFile(Scratch + "\\plain.exe", FILE_ATTRIBUTE_NORMAL), "create plain.exe");

    check(store.isPlainFile(Scratch + "\\plain.exe"), "plain file counts");
    check(!store.isPlainFile(Scratch + "\\folder"), "a directory does not count");
    check(!store.isPlainFile(Scratch + "\\missing.exe"), "a missing file does not count");
    check(!store.isPlainFile(""), "the empty path does not count");

    // Hidden and system files: where the file system cannot keep the attribute, the case
    // cannot be shown and is only noted.
    for (const auto &[name, attribute] : {std::pair{"hidden.exe", FILE_ATTRIBUTE_HIDDEN},
                                          std::pair{"system.exe", FILE_ATTRIBUTE_SYSTEM}}) {
        const std::string path = Scratch + "\\" + name;
        // The result is not checked; the attribute read back next chooses between a check and a
        // note.
        createFile(path, attribute);
        if (GetFileAttributesA(path.c_str()) & attribute)
            check(!store.isPlainFile(path), std::string("a ") + name + " does not count");
        else
            std::printf("NOTE: %s: the file system does not keep the attribute\n", name);
    }
}

// Counts the child's lines and checks each one. argc includes the program name, so "argc=1" means
// no arguments. A marker that does not exist gives 0.
int startedLines(const std::string &marker)
{
    std::ifstream in(marker);
    int lines = 0;
    for (std::string line; std::getline(in, line);) {
        check(line == "argc=1", "the child got no arguments (" + line + ")");
        ++lines;
    }
    return lines;
}

void testStart()
{
    WindowsKeyStore store;
    const std::string childDirectory = Scratch + "\\child dir";
    const std::string child = childDirectory + "\\child & info.exe";
    const std::string marker = childDirectory + "\\started.txt";
    CreateDirectoryA(childDirectory.c_str(), nullptr);
    // Removes the marker of an earlier run, whose lines would otherwise be counted as starts of
    // this one.
    DeleteFileA(marker.c_str());
    // FALSE lets the copy replace one left from an earlier run.
    check(CopyFileA(modulePath().c_str(), child.c_str(), FALSE) != 0, "copy the child program");

    check(store.startProgram(child), "start a program whose path has blanks and '&'");
    check(store.startProgram(child), "start it a second time");
    int lines = 0;
    // The children run on their own, so the marker is polled for up to 600 times 100 ms, one
    // minute. Each round rereads the file from its beginning, hence the reset of lines. Counting
    // here without check() keeps the polling from printing a result for each line in each round.
    for (int waited = 0; waited < 600 && lines < 2; ++waited) {
        Sleep(100);
        std::ifstream in(marker);
        lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
    }
    check(startedLines(marker) == 2, "both starts ran the program");

    const std::string shellMarker = Scratch + "\\shell.txt";
    // The whole string must be taken as a program path, not split into a command and its
    // arguments.
    check(!store.startProgram("cmd /c echo x > " + shellMarker), "a command line does not start");
    // Gives a shell that was started after all time to create its file before the check looks for
    // it.
    Sleep(500);
    check(GetFileAttributesA(shellMarker.c_str()) == INVALID_FILE_ATTRIBUTES,
          "no shell ran the command line");
    check(!store.startProgram(Scratch + "\\missing.exe"), "a missing program does not start");
    check(!store.startProgram(Scratch + "\\folder"), "a directory does not start");
    check(!store.startProgram(""), "the empty path does not start");
}

} // namespace

int main(int argc, char **)
{
    // Must come before the tests: the copy started by testStart() has no arguments, and without
    // this branch it would run the tests and start further copies.
    if (argc == 1)
        return runAsChild(argc);
    testRegistry();
    testFiles();
    testStart();
    std::printf("%d failure(s)\n", failures);
    return failures == 0 ? 0 : 1;
}
