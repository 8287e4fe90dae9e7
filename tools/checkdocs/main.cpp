// checkdocs: fails on a README or docs/ page that points at something the checkout lacks.
//
// Read: README.md and every .md file under docs/. Checked:
//  - a link "[text](target)" or "[name]: target" to a file of the checkout: the file exists and,
//    with "#anchor", the markdown file has a heading of that anchor (lower case, punctuation
//    dropped, spaces as "-"); links with a scheme ("https:", "mailto:") are not followed;
//  - a path in code (the first word of an inline code span or of a code block's line) that
//    starts with a top-level folder or file of the checkout: it exists (placeholders holding
//    "*", "<" or "{" and the build trees under build/ are not checked);
//  - a make command in code ("make" first, or after "$ ", ";", "&&" or "|"): every target it
//    names is a rule of the Makefile and every NAME=value a variable the Makefile sets or reads.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: checkdocs <source root>\n"
    "\n"
    "Reads <source root>/README.md and every .md file under <source root>/docs and fails on\n"
    "a link to a missing file or heading, a path in code that the checkout lacks, or a make\n"
    "command naming a target or variable that the Makefile lacks.\n"
    "\n"
    "  --help   this text\n"
    "\n"
    "Exit status: 0 all found, 1 something named is missing, 2 bad arguments.\n";

std::string Read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool IsFence(const std::string& line) {
  const size_t at = line.find_first_not_of(' ');
  return at != std::string::npos && line.compare(at, 3, "```") == 0;
}

// The anchor a heading's text gets.
std::string Slug(const std::string& heading) {
  std::string out;
  for (unsigned char c : heading) {
    if (std::isalnum(c) || c == '-' || c == '_') out += static_cast<char>(std::tolower(c));
    else if (c == ' ') out += '-';
    else if (c >= 0x80) out += static_cast<char>(c);
  }
  return out;
}

std::set<std::string> Anchors(const std::string& text) {
  std::set<std::string> out;
  bool code = false;
  for (const std::string& line : Lines(text)) {
    if (IsFence(line)) code = !code;
    if (code) continue;
    const size_t hashes = line.find_first_not_of('#');
    if (hashes == 0 || hashes > 6 || hashes == std::string::npos || line[hashes] != ' ') continue;
    std::string title = line.substr(hashes + 1);
    while (!title.empty() && (title.back() == ' ' || title.back() == '\r')) title.pop_back();
    out.insert(Slug(title));
  }
  return out;
}

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Makefile {
  std::set<std::string> targets;
  std::set<std::string> variables;
};

// "NAME =", "NAME ?=", "NAME :=", "NAME +=" (after "export" or "override"): the name, else "".
std::string AssignedName(const std::string& line) {
  std::vector<std::string> words = Words(line.substr(0, line.find('=')));
  if (line.find('=') == std::string::npos || words.empty()) return "";
  if (words.size() > 1 && (words[0] == "export" || words[0] == "override")) words.erase(words.begin());
  std::string name = words[0];
  if (words.size() == 2 && (words[1] == "?" || words[1] == ":" || words[1] == "+")) words.pop_back();
  else if (words.size() == 1 && !name.empty() && (name.back() == '?' || name.back() == ':' || name.back() == '+'))
    name.pop_back();
  if (words.size() != 1 || name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return "";
  return std::all_of(name.begin(), name.end(), IsNameChar) ? name : "";
}

Makefile ReadMakefile(const fs::path& p) {
  Makefile m;
  for (const std::string& line : Lines(Read(p))) {
    // Every $(NAME) or ${NAME} the Makefile reads.
    for (size_t at = line.find('$'); at != std::string::npos; at = line.find('$', at + 1)) {
      if (at + 1 >= line.size() || (line[at + 1] != '(' && line[at + 1] != '{')) continue;
      size_t end = at + 2;
      while (end < line.size() && IsNameChar(line[end])) ++end;
      if (end > at + 2 && end < line.size() && (line[end] == ')' || line[end] == '}'))
        m.variables.insert(line.substr(at + 2, end - at - 2));
    }
    if (line.empty() || line[0] == '\t' || line[0] == '#') continue;
    if (const std::string name = AssignedName(line); !name.empty()) {
      m.variables.insert(name);
      continue;
    }
    // A rule: "target [target...]:", not "NAME := value".
    const size_t colon = line.find(':');
    if (colon == std::string::npos || line.compare(colon, 2, ":=") == 0) continue;
    for (const std::string& t : Words(line.substr(0, colon))) m.targets.insert(t);
  }
  return m;
}

class Checker {
 public:
  explicit Checker(fs::path root) : mRoot(std::move(root)), mMake(ReadMakefile(mRoot / "Makefile")) {
    for (const auto& e : fs::directory_iterator(mRoot)) {
      const std::string name = e.path().filename().string();
      if (name != "build" && name[0] != '.') mTop.insert(name);
    }
  }

  void CheckFile(const fs::path& doc) {
    mDoc = doc;
    const std::vector<std::string> lines = Lines(Read(doc));
    bool code = false;
    for (size_t i = 0; i < lines.size(); ++i) {
      mLine = i + 1;
      const std::string& line = lines[i];
      if (IsFence(line)) {
        code = !code;
        continue;
      }
      if (code) {
        CheckCode(line);
        continue;
      }
      // Inline code spans, then the links of the prose around them.
      std::string prose;
      size_t at = 0;
      while (at < line.size()) {
        const size_t open = line.find('`', at);
        const size_t close = open == std::string::npos ? std::string::npos : line.find('`', open + 1);
        if (close == std::string::npos) {
          prose += line.substr(at);
          break;
        }
        prose += line.substr(at, open - at) + ' ';
        CheckCode(line.substr(open + 1, close - open - 1));
        at = close + 1;
      }
      CheckLinks(prose);
    }
  }

  int faults() const { return mFaults; }

 private:
  void Fault(const std::string& what) {
    std::cout << fs::relative(mDoc, mRoot).string() << ":" << mLine << ": " << what << "\n";
    ++mFaults;
  }

  // "[text](target)" and "[text](target "title")", and a line "[name]: target".
  void CheckLinks(const std::string& prose) {
    for (size_t at = prose.find("]("); at != std::string::npos; at = prose.find("](", at + 2)) {
      const size_t end = prose.find_first_of(" )", at + 2);
      if (end != std::string::npos && end > at + 2) CheckTarget(prose.substr(at + 2, end - at - 2));
    }
    const size_t open = prose.find_first_not_of(' ');
    const size_t close = prose.find("]:");
    if (open != std::string::npos && prose[open] == '[' && close != std::string::npos) {
      const std::vector<std::string> rest = Words(prose.substr(close + 2));
      if (!rest.empty()) CheckTarget(rest[0]);
    }
  }

  void CheckTarget(const std::string& target) {
    // "https:", "mailto:" and the like are not followed.
    const size_t colon = target.find(':');
    if (colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(target[0])) &&
        std::all_of(target.begin(), target.begin() + colon,
                    [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '.' || c == '-'; }))
      return;
    const size_t hash = target.find('#');
    const std::string path = target.substr(0, hash);
    const fs::path file = path.empty() ? mDoc : mDoc.parent_path() / path;
    if (!fs::exists(file)) return Fault("dead link " + target);
    if (hash == std::string::npos) return;
    const std::string anchor = target.substr(hash + 1);
    if (file.extension() != ".md" || !Anchors(Read(file)).count(anchor))
      Fault("dead link " + target + ": no heading #" + anchor);
  }

  void CheckCode(const std::string& code) {
    const std::vector<std::string> words = Words(code);
    if (words.empty()) return;
    CheckPath(words[0]);
    for (size_t i = 0; i < words.size(); ++i) {
      const bool first = i == 0 || words[i - 1] == "$" || words[i - 1] == ";" || words[i - 1] == "&&" ||
                         words[i - 1] == "|" || words[i - 1].back() == ';';
      if (words[i] == "make" && first) CheckMake(words, i + 1);
    }
  }

  void CheckPath(const std::string& word) {
    if (word.find_first_of("*<{$") != std::string::npos) return;
    std::string path = word;
    while (!path.empty() && (path.back() == ',' || path.back() == '.' || path.back() == ':' || path.back() == ')'))
      path.pop_back();
    const std::string top = path.substr(0, path.find('/'));
    if (path.find('/') == std::string::npos && path != "Makefile") return;
    if (!mTop.count(top)) return;
    if (!fs::exists(mRoot / path)) Fault("no such file or folder " + path);
  }

  void CheckMake(const std::vector<std::string>& words, size_t i) {
    for (; i < words.size(); ++i) {
      const std::string& w = words[i];
      if (w == "#" || w == ";" || w == "&&" || w == "|" || w == "||") break;
      if (w[0] == '-') continue;
      if (const size_t eq = w.find('='); eq != std::string::npos) {
        const std::string var = w.substr(0, eq);
        if (!mMake.variables.count(var)) Fault("make variable " + var + " is not in the Makefile");
        // A quoted value runs on to the word that closes the quote.
        const char quote = eq + 1 < w.size() ? w[eq + 1] : 0;
        if ((quote == '"' || quote == '\'') && (w.size() == eq + 2 || w.back() != quote))
          while (i + 1 < words.size() && words[++i].back() != quote) {
          }
        continue;
      }
      std::string target = w;
      while (!target.empty() && (target.back() == ',' || target.back() == '.' || target.back() == ':' ||
                                 target.back() == ')'))
        target.pop_back();
      if (target.empty() || !std::isalnum(static_cast<unsigned char>(target[0]))) break;
      if (!mMake.targets.count(target)) Fault("make target " + target + " is not in the Makefile");
    }
  }

  fs::path mRoot;
  Makefile mMake;
  std::set<std::string> mTop;
  fs::path mDoc;
  size_t mLine = 0;
  int mFaults = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (argc != 2 || !fs::is_directory(argv[1]) || !fs::exists(fs::path(argv[1]) / "Makefile")) {
    std::cerr << kUsage;
    return 2;
  }
  const fs::path root = fs::absolute(argv[1]);
  std::vector<fs::path> docs;
  if (fs::is_directory(root / "docs"))
    for (const auto& e : fs::recursive_directory_iterator(root / "docs"))
      if (e.is_regular_file() && e.path().extension() == ".md") docs.push_back(e.path());
  std::sort(docs.begin(), docs.end());
  if (fs::exists(root / "README.md")) docs.insert(docs.begin(), root / "README.md");
  Checker check(root);
  for (const fs::path& d : docs) check.CheckFile(d);
  if (check.faults()) {
    std::cout << "checkdocs: " << check.faults() << " missing in " << docs.size() << " pages\n";
    return 1;
  }
  return 0;
}
