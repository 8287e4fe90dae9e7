// checkhooks: fails on a hook that nothing assigns.
//
// A hook is a call up the layers: a static member or a namespace-scope variable, declared in a
// header under src/, whose type is std::function (spelt out, or through a `using`/`typedef`
// alias of it), a function pointer ("R (*name)(…)"), or a struct of std::function fields (a
// hook group, e.g. `static inline Hooks hooks;`, whose every field is a hook of its own:
// "StoryPlayer::hooks.fnIsBattle"). Member std::function fields of ordinary objects are
// callbacks of one instance, not hooks.
//
// A hook is wired when a file under src/app assigns it: `Class::name = …` (qualified as far as
// the caller likes), `Class::group.field = …`, `ref.field = …` after `… ref = Class::group;`, or
// the whole group at once. Every other hook must be a line of the seams file:
//   <hook> step <N> <what completes it>
//   <hook> probe <what it shows>     (an observation point only tests assign)
// A seams line whose hook is wired, or that names no declared hook, fails too, so the file only
// shrinks. Comments and string literals are ignored when reading the code.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: checkhooks [--list] <source root> <seams file>\n"
    "\n"
    "Lists every hook declared in a header under <source root>/src (a static std::function\n"
    "member or function pointer, a namespace-scope one, either spelt through a using/typedef\n"
    "alias, or a static struct of std::function fields) and fails when one is neither assigned\n"
    "in a file of src/app nor a line of the seams file (\"<hook> step <N> <what completes it>\",\n"
    "or \"<hook> probe <what it shows>\" for an observation point that only tests assign).\n"
    "A seams line whose hook is assigned, or that names no hook, fails as well.\n"
    "\n"
    "  --list   print every hook with where it is declared and how it is covered\n"
    "  --help   this text\n"
    "\n"
    "Exit status: 0 all hooks covered, 1 a hook unwired or a stale seams line, 2 bad arguments.\n";

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text with comments, string and character literals blanked; newlines kept for line numbers.
std::string StripCode(const std::string& in) {
  std::string out = in;
  size_t i = 0;
  const size_t n = in.size();
  while (i < n) {
    if (in.compare(i, 2, "//") == 0) {
      while (i < n && in[i] != '\n') out[i++] = ' ';
    } else if (in.compare(i, 2, "/*") == 0) {
      size_t end = in.find("*/", i + 2);
      end = end == std::string::npos ? n : end + 2;
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (in[i] == 'R' && i + 1 < n && in[i + 1] == '"' && (i == 0 || !IsIdent(in[i - 1]))) {
      const size_t open = in.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + in.substr(i + 2, open - i - 2) + "\"";
      size_t end = in.find(close, open);
      end = end == std::string::npos ? n : end + close.size();
      for (; i < end; ++i)
        if (out[i] != '\n') out[i] = ' ';
    } else if (in[i] == '"' || (in[i] == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(in[i - 1]))))) {
      const char q = in[i];
      out[i++] = ' ';
      while (i < n && in[i] != q && in[i] != '\n') {
        if (in[i] == '\\' && i + 1 < n) out[i++] = ' ';
        out[i++] = ' ';
      }
      if (i < n && in[i] == q) out[i++] = ' ';
    } else {
      ++i;
    }
  }
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Removes preprocessor lines (a #include or #define is no declaration).
std::string DropDirectives(const std::string& s) {
  std::string out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) {
    const std::string t = Trim(line);
    out += (!t.empty() && t[0] == '#') ? std::string() : line;
    out += '\n';
  }
  return out;
}

// One statement of a scope: the text before a ';' or a '{', with its first line.
struct Statement {
  std::string text;
  int line = 0;
  char end = ';';  // ';' or '{'
  std::vector<std::string> scope;  // enclosing namespaces and classes, outermost first
  bool classScope = false;         // directly inside a class or struct
  bool blockScope = false;         // inside a function body or another block
  std::string className;           // the class the statement belongs to, when classScope
};

struct Scope {
  enum Kind { File, Namespace, Class, Block } kind;
  std::string name;
};

// The name a `class X`, `struct X` or `namespace X` head opens, or "" for other blocks.
Scope Opened(const std::string& head) {
  std::istringstream words(head);
  std::vector<std::string> w;
  for (std::string t; words >> t;) w.push_back(t);
  for (size_t i = 0; i < w.size(); ++i) {
    if (w[i] == "enum") return {Scope::Block, ""};
    if (w[i] == "namespace") {
      std::string name = i + 1 < w.size() ? w[i + 1] : "";
      return {Scope::Namespace, name};
    }
    if ((w[i] == "class" || w[i] == "struct" || w[i] == "union") && head.find('(') == std::string::npos) {
      std::string name;
      for (size_t j = i + 1; j < w.size(); ++j) {
        if (w[j] == "final" || w[j].rfind("alignas", 0) == 0 || w[j].rfind("[[", 0) == 0) continue;
        name = w[j];
        break;
      }
      const size_t cut = name.find_first_of(":<");
      if (cut != std::string::npos) name = name.substr(0, cut);
      return {Scope::Class, name};
    }
  }
  return {Scope::Block, ""};
}

// Whether the statement so far has an '=' outside parentheses (an initialiser follows).
bool HasTopLevelAssign(const std::string& s) {
  int depth = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '(' || s[i] == '[') ++depth;
    if (s[i] == ')' || s[i] == ']') --depth;
    if (s[i] == '=' && depth == 0 && (i + 1 >= s.size() || s[i + 1] != '=') &&
        (i == 0 || (s[i - 1] != '=' && s[i - 1] != '!' && s[i - 1] != '<' && s[i - 1] != '>')))
      return true;
  }
  return false;
}

// Whether "T name {" starts a brace initialiser rather than a function body ("f() const {").
bool BraceInitialises(const std::string& t) {
  if (t.empty() || !IsIdent(t.back())) return false;
  size_t b = t.size();
  while (b > 0 && IsIdent(t[b - 1])) --b;
  const std::string word = t.substr(b);
  for (const char* q : {"const", "override", "final", "noexcept", "volatile", "try", "mutable"})
    if (word == q) return false;
  return t.find("->") == std::string::npos;
}

std::vector<Statement> Statements(const std::string& code) {
  std::vector<Statement> out;
  std::vector<Scope> stack{{Scope::File, ""}};
  std::string cur;
  int line = 1, curLine = 1;
  int parens = 0;
  int initDepth = 0;  // inside the braces of an initialiser, which belong to the statement
  auto flush = [&](char end) {
    Statement st;
    st.text = Trim(cur);
    st.line = curLine;
    st.end = end;
    for (const Scope& s : stack)
      if ((s.kind == Scope::Namespace || s.kind == Scope::Class) && !s.name.empty()) st.scope.push_back(s.name);
    st.classScope = stack.back().kind == Scope::Class;
    st.blockScope = stack.back().kind == Scope::Block;
    if (st.classScope) st.className = stack.back().name;
    if (!st.text.empty()) out.push_back(st);
    cur.clear();
  };
  for (char c : code) {
    if (c == '\n') ++line;
    if (Trim(cur).empty()) curLine = line;
    if (initDepth > 0) {
      if (c == '{') ++initDepth;
      if (c == '}') --initDepth;
      cur += c;
      continue;
    }
    if (c == '(') ++parens;
    if (c == ')') --parens;
    if (c == ';' && parens <= 0) {
      flush(';');
      continue;
    }
    if (c == '{') {
      const Scope opened = Opened(cur);
      const std::string t = Trim(cur);
      const bool declScope = stack.back().kind != Scope::Block;
      if (opened.kind == Scope::Block && declScope && !t.empty() &&
          (HasTopLevelAssign(t) || parens > 0 || BraceInitialises(t))) {
        initDepth = 1;
        cur += c;
        continue;
      }
      flush('{');
      stack.push_back(opened);
      parens = 0;
      continue;
    }
    if (c == '}') {
      flush('}');
      if (stack.size() > 1) stack.pop_back();
      parens = 0;
      continue;
    }
    // Access labels end where their colon is.
    if (c == ':' && stack.back().kind == Scope::Class) {
      const std::string t = Trim(cur);
      if (t == "public" || t == "private" || t == "protected") {
        cur.clear();
        continue;
      }
    }
    cur += c;
  }
  return out;
}

// Skips a balanced <...> starting at s[i] == '<'; returns the index after the closing '>'.
size_t SkipAngles(const std::string& s, size_t i) {
  int depth = 0;
  for (; i < s.size(); ++i) {
    if (s[i] == '<') ++depth;
    if (s[i] == '>' && (i == 0 || s[i - 1] != '-')) {
      if (--depth == 0) return i + 1;
    }
  }
  return std::string::npos;
}

size_t SkipSpace(const std::string& s, size_t i) {
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  return i;
}

// Reads a (possibly qualified, possibly templated) type name at s[i]; returns its last
// component's name (and whether it is std::function) and the index after it.
struct TypeRead {
  std::string last;
  std::string qualifier;  // the component written before the last one, or ""
  bool pointer = false;   // followed by '*' or '&'
  bool isFunction = false;
  size_t end = std::string::npos;
};

TypeRead ReadType(const std::string& s, size_t i) {
  TypeRead r;
  i = SkipSpace(s, i);
  std::string qual;
  while (i < s.size()) {
    if (s.compare(i, 2, "::") == 0) {
      qual += "::";
      i += 2;
      continue;
    }
    if (!IsIdent(s[i])) break;
    size_t b = i;
    while (i < s.size() && IsIdent(s[i])) ++i;
    if (!r.last.empty()) r.qualifier = r.last;
    r.last = s.substr(b, i - b);
    qual += r.last;
    size_t k = SkipSpace(s, i);
    if (k < s.size() && s[k] == '<') {
      r.isFunction = r.last == "function" && (qual == "std::function" || qual == "::std::function" || qual == "function");
      i = SkipAngles(s, k);
      if (i == std::string::npos) return r;
      k = SkipSpace(s, i);
    }
    if (s.compare(k, 2, "::") == 0) {
      i = k;
      continue;
    }
    i = k;
    break;
  }
  r.end = i;
  r.pointer = i < s.size() && (s[i] == '*' || s[i] == '&');
  return r;
}

// The declarator names of "name [= init], name2 [{init}]" at s[i]; empty when it is a function.
std::vector<std::string> Declarators(const std::string& s, size_t i) {
  std::vector<std::string> names;
  while (i < s.size()) {
    i = SkipSpace(s, i);
    while (i < s.size() && (s[i] == '*' || s[i] == '&')) i = SkipSpace(s, i + 1);
    size_t b = i;
    while (i < s.size() && IsIdent(s[i])) ++i;
    if (b == i) return names;
    std::string name = s.substr(b, i - b);
    i = SkipSpace(s, i);
    if (i < s.size() && s[i] == '(') return {};  // a function
    names.push_back(name);
    // Skip an initialiser up to the next top-level comma.
    int depth = 0;
    for (; i < s.size(); ++i) {
      const char c = s[i];
      if (c == '(' || c == '{' || c == '[' || c == '<') ++depth;
      if (c == ')' || c == '}' || c == ']' || c == '>') --depth;
      if (c == ',' && depth <= 0) break;
    }
    if (i < s.size() && s[i] == ',') ++i;
  }
  return names;
}

// The name of "(*name)(" right after a return type at s[i], or "".
std::string FunctionPointerName(const std::string& s, size_t i) {
  while (i < s.size() && (s[i] == '*' || s[i] == '&' || std::isspace(static_cast<unsigned char>(s[i])))) ++i;
  if (i >= s.size() || s[i] != '(') return "";
  i = SkipSpace(s, i + 1);
  if (i >= s.size() || s[i] != '*') return "";
  i = SkipSpace(s, i + 1);
  const size_t b = i;
  while (i < s.size() && IsIdent(s[i])) ++i;
  if (b == i) return "";
  const std::string name = s.substr(b, i - b);
  i = SkipSpace(s, i);
  if (i >= s.size() || s[i] != ')') return "";
  i = SkipSpace(s, i + 1);
  return i < s.size() && s[i] == '(' ? name : "";
}

struct Hook {
  std::string name;      // "Class::name", "Class::group.field" or "ns::name"
  std::string owner;     // the class, or the innermost namespace ("" at file scope)
  std::string member;    // the variable's name
  std::string field;     // the group's field, or ""
  bool member_of_class = false;
  std::string file;
  int line = 0;
};

struct SourceFile {
  std::string path;  // relative to the root
  std::string code;  // stripped
};

std::vector<SourceFile> Read(const fs::path& root, const std::string& top, bool headersOnly) {
  std::vector<SourceFile> files;
  if (!fs::exists(root / top)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || !(ext == ".h" || (!headersOnly && ext == ".cpp"))) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    files.push_back({fs::relative(entry.path(), root).generic_string(), DropDirectives(StripCode(buf.str()))});
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

std::vector<Hook> FindHooks(const std::vector<SourceFile>& headers) {
  struct Parsed {
    const SourceFile* file;
    std::vector<Statement> sts;
  };
  std::vector<Parsed> parsed;
  for (const auto& f : headers) parsed.push_back({&f, Statements(f.code)});

  // Aliases of std::function and the structs with std::function fields (hook groups), each
  // with the scope it is declared in: "Handle" of one class is not "Handle" of another.
  struct Named {
    std::vector<std::string> scope;
    std::vector<std::string> fields;  // of a group
  };
  std::multimap<std::string, Named> aliases, groups;
  // Whether a type written in a statement of `scope` names one of `names`.
  auto resolves = [](const std::multimap<std::string, Named>& names, const TypeRead& tr,
                     const std::vector<std::string>& scope) -> const Named* {
    const auto [b, e] = names.equal_range(tr.last);
    for (auto it = b; it != e; ++it) {
      const auto& decl = it->second.scope;
      if (!tr.qualifier.empty()) {
        if (!decl.empty() && decl.back() == tr.qualifier) return &it->second;
      } else if (decl.size() <= scope.size() && std::equal(decl.begin(), decl.end(), scope.begin())) {
        return &it->second;
      }
    }
    return nullptr;
  };
  auto isFunction = [&](const TypeRead& tr, const std::vector<std::string>& scope) {
    return tr.isFunction || resolves(aliases, tr, scope) != nullptr;
  };
  for (bool grew = true; grew;) {
    grew = false;
    for (const auto& p : parsed)
      for (const auto& st : p.sts) {
        if (st.end != ';' || st.blockScope) continue;
        const std::string& t = st.text;
        std::vector<std::string> names;
        if (t.rfind("using ", 0) == 0) {
          const size_t eq = t.find('=');
          if (eq == std::string::npos) continue;
          if (isFunction(ReadType(t, eq + 1), st.scope)) names.push_back(Trim(t.substr(6, eq - 6)));
        } else if (t.rfind("typedef ", 0) == 0) {
          const TypeRead tr = ReadType(t, 8);
          if (tr.end != std::string::npos && isFunction(tr, st.scope)) names = Declarators(t, tr.end);
        }
        for (const auto& n : names) {
          bool known = false;
          const auto [b, e] = aliases.equal_range(n);
          for (auto it = b; it != e; ++it) known = known || it->second.scope == st.scope;
          if (!known) {
            aliases.insert({n, {st.scope, {}}});
            grew = true;
          }
        }
      }
  }
  for (const auto& p : parsed)
    for (const auto& st : p.sts) {
      if (st.end != ';' || !st.classScope || st.className.empty()) continue;
      const std::string& t = st.text;
      if (t.rfind("static ", 0) == 0 || t.rfind("using ", 0) == 0 || t.rfind("typedef ", 0) == 0 ||
          t.rfind("friend ", 0) == 0)
        continue;
      const size_t i = t.rfind("mutable ", 0) == 0 ? 8 : 0;
      const TypeRead tr = ReadType(t, i);
      if (tr.end == std::string::npos || tr.pointer || !isFunction(tr, st.scope)) continue;
      std::vector<std::string> outer(st.scope.begin(), st.scope.end() - 1);
      Named* group = nullptr;
      const auto [b, e] = groups.equal_range(st.className);
      for (auto it = b; it != e; ++it)
        if (it->second.scope == outer) group = &it->second;
      if (!group) group = &groups.insert({st.className, {outer, {}}})->second;
      for (const auto& n : Declarators(t, tr.end)) group->fields.push_back(n);
    }

  std::vector<Hook> hooks;
  for (const auto& p : parsed)
    for (const auto& st : p.sts) {
      if (st.end != ';' || st.blockScope) continue;
      std::string t = st.text;
      bool isStatic = false, isNamespaceVar = false;
      // Strip the leading specifiers.
      for (bool more = true; more;) {
        more = false;
        for (const char* word : {"static ", "inline ", "extern ", "thread_local ", "constinit ", "const "}) {
          if (t.rfind(word, 0) == 0) {
            if (std::string(word) == "static ") isStatic = true;
            t = Trim(t.substr(std::string(word).size()));
            more = true;
          }
        }
        if (t.rfind("[[", 0) == 0) {
          const size_t e = t.find("]]");
          if (e == std::string::npos) break;
          t = Trim(t.substr(e + 2));
          more = true;
        }
      }
      if (st.classScope) {
        if (!isStatic) continue;
      } else {
        isNamespaceVar = true;
      }
      const TypeRead tr = ReadType(t, 0);
      if (tr.end == std::string::npos) continue;
      // A function pointer: "R (*name)(args) [= init]".
      if (const std::string fp = FunctionPointerName(t, tr.end); !fp.empty()) {
        Hook h;
        h.member = fp;
        h.member_of_class = st.classScope;
        h.owner = st.scope.empty() ? "" : st.scope.back();
        h.file = p.file->path;
        h.line = st.line;
        h.name = (st.classScope ? st.className + "::" : h.owner.empty() ? "" : h.owner + "::") + fp;
        hooks.push_back(h);
        continue;
      }
      if (tr.pointer) continue;  // a pointer to a hook is no hook
      const bool fn = isFunction(tr, st.scope);
      const Named* group = fn ? nullptr : resolves(groups, tr, st.scope);
      if (!fn && !group) continue;
      for (const auto& n : Declarators(t, tr.end)) {
        Hook h;
        h.member = n;
        h.member_of_class = st.classScope;
        h.owner = st.scope.empty() ? "" : st.scope.back();
        h.file = p.file->path;
        h.line = st.line;
        std::string qual;
        if (!isNamespaceVar) qual = st.className + "::";
        else if (!h.owner.empty()) qual = h.owner + "::";
        if (fn) {
          h.name = qual + n;
          hooks.push_back(h);
        } else {
          for (const auto& f : group->fields) {
            Hook g = h;
            g.field = f;
            g.name = qual + n + "." + f;
            hooks.push_back(g);
          }
        }
      }
    }
  return hooks;
}

// Whether s[at] starts an assignment (optional spaces, '=' not followed by '=').
bool AssignsAt(const std::string& s, size_t at) {
  at = SkipSpace(s, at);
  return at < s.size() && s[at] == '=' && (at + 1 >= s.size() || s[at + 1] != '=');
}

// Every occurrence of the identifier `id` in s as a whole word.
std::vector<size_t> Occurrences(const std::string& s, const std::string& id) {
  std::vector<size_t> at;
  for (size_t p = s.find(id); p != std::string::npos; p = s.find(id, p + 1)) {
    if (p > 0 && IsIdent(s[p - 1])) continue;
    if (p + id.size() < s.size() && IsIdent(s[p + id.size()])) continue;
    at.push_back(p);
  }
  return at;
}

// The identifier that ends right before `p` behind a "::" (or "" when none), and the kind of
// access before p: ':' (qualified), '.' or '>' (member access), or ' ' (none).
char AccessBefore(const std::string& s, size_t p, std::string& qualifier) {
  qualifier.clear();
  size_t k = p;
  while (k > 0 && std::isspace(static_cast<unsigned char>(s[k - 1]))) --k;
  if (k >= 2 && s[k - 1] == ':' && s[k - 2] == ':') {
    k -= 2;
    while (k > 0 && std::isspace(static_cast<unsigned char>(s[k - 1]))) --k;
    size_t e = k;
    while (k > 0 && IsIdent(s[k - 1])) --k;
    qualifier = s.substr(k, e - k);
    return ':';
  }
  if (k >= 1 && s[k - 1] == '.') return '.';
  if (k >= 2 && s[k - 1] == '>' && s[k - 2] == '-') return '>';
  return ' ';
}

// Whether the file assigns the hook.
bool Assigns(const std::string& code, const Hook& h) {
  // A member is named through its class; a namespace variable through its namespace, or
  // unqualified from inside it.
  auto qualifiedOk = [&](size_t p) {
    std::string q;
    const char acc = AccessBefore(code, p, q);
    if (acc == ':') return q == h.owner;
    return !h.member_of_class && acc == ' ';
  };
  for (size_t p : Occurrences(code, h.member)) {
    if (!qualifiedOk(p)) continue;
    const size_t after = p + h.member.size();
    if (h.field.empty()) {
      if (AssignsAt(code, after)) return true;
      continue;
    }
    // The whole group, or one field of it.
    if (AssignsAt(code, after)) return true;
    size_t k = SkipSpace(code, after);
    if (k < code.size() && code[k] == '.') {
      k = SkipSpace(code, k + 1);
      if (code.compare(k, h.field.size(), h.field) == 0 &&
          (k + h.field.size() >= code.size() || !IsIdent(code[k + h.field.size()])) &&
          AssignsAt(code, k + h.field.size()))
        return true;
      continue;
    }
    // A reference bound to the group: "… ref = Class::group;", then "ref.field = …".
    const size_t b = code.rfind('=', p);
    if (b == std::string::npos || !AssignsAt(code, b)) continue;
    size_t e = b;
    while (e > 0 && std::isspace(static_cast<unsigned char>(code[e - 1]))) --e;
    size_t s0 = e;
    while (s0 > 0 && IsIdent(code[s0 - 1])) --s0;
    const std::string ref = code.substr(s0, e - s0);
    if (ref.empty() || code.substr(b + 1, p - b - 1).find_first_of(";{}") != std::string::npos) continue;
    for (size_t r : Occurrences(code, ref)) {
      size_t k2 = SkipSpace(code, r + ref.size());
      if (k2 >= code.size() || code[k2] != '.') continue;
      k2 = SkipSpace(code, k2 + 1);
      if (code.compare(k2, h.field.size(), h.field) == 0 &&
          (k2 + h.field.size() >= code.size() || !IsIdent(code[k2 + h.field.size()])) &&
          AssignsAt(code, k2 + h.field.size()))
        return true;
    }
  }
  return false;
}

struct Seam {
  std::string hook;
  std::string step;
  int line = 0;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool list = false;
  std::vector<std::string> pos;
  for (const auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (a == "--list") list = true;
    else if (a.rfind("--", 0) == 0) {
      std::cerr << "checkhooks: unknown option " << a << "\n" << kUsage;
      return 2;
    } else pos.push_back(a);
  }
  if (pos.size() != 2) {
    std::cerr << kUsage;
    return 2;
  }
  const fs::path root = pos[0];
  if (!fs::is_directory(root / "src")) {
    std::cerr << "checkhooks: no src/ under " << root << "\n";
    return 2;
  }
  std::ifstream seamsIn(pos[1]);
  if (!seamsIn) {
    std::cerr << "checkhooks: cannot read the seams file " << pos[1] << "\n";
    return 2;
  }
  const std::string seamsName = fs::path(pos[1]).filename().string();

  int failures = 0;
  std::map<std::string, Seam> seams;
  {
    int lineNo = 0;
    for (std::string line; std::getline(seamsIn, line);) {
      ++lineNo;
      const std::string t = Trim(line);
      if (t.empty() || t[0] == '#') continue;
      std::istringstream words(t);
      Seam s;
      std::string kw;
      s.line = lineNo;
      bool ok = static_cast<bool>(words >> s.hook >> kw);
      if (ok && kw == "step") {
        // A step number, with the letter of a sub-step ("24b").
        ok = static_cast<bool>(words >> s.step) && std::isdigit(static_cast<unsigned char>(s.step[0])) &&
             std::all_of(s.step.begin(), s.step.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
      } else if (ok && kw == "probe") {
        s.step = "probe";
      } else {
        ok = false;
      }
      if (!ok) {
        std::cout << seamsName << ":" << lineNo << ": not \"<hook> step <N> <what completes it>\" nor \"<hook> probe <what it shows>\": " << t << "\n";
        ++failures;
        continue;
      }
      if (!seams.emplace(s.hook, s).second) {
        std::cout << seamsName << ":" << lineNo << ": " << s.hook << " is listed twice\n";
        ++failures;
      }
    }
  }

  const auto headers = Read(root, "src", true);
  const auto hooks = FindHooks(headers);
  std::vector<SourceFile> app;
  for (auto& f : Read(root, "src/app", false)) app.push_back(std::move(f));

  std::set<std::string> declared;
  int wired = 0, listed = 0, unwired = 0;
  for (const Hook& h : hooks) {
    declared.insert(h.name);
    std::string where;
    for (const auto& f : app)
      if (Assigns(f.code, h)) {
        where = f.path;
        break;
      }
    const auto seam = seams.find(h.name);
    if (!where.empty()) {
      ++wired;
      if (list) std::cout << h.name << "  " << h.file << ":" << h.line << "  assigned in " << where << "\n";
      if (seam != seams.end()) {
        std::cout << seamsName << ":" << seam->second.line << ": " << h.name << " is assigned in " << where
                  << " now: remove its line\n";
        ++failures;
      }
    } else if (seam != seams.end()) {
      ++listed;
      if (list)
        std::cout << h.name << "  " << h.file << ":" << h.line << "  "
                  << (seam->second.step == "probe" ? std::string("probe") : "seam until step " + seam->second.step)
                  << "\n";
    } else {
      ++unwired;
      ++failures;
      std::cout << h.file << ":" << h.line << ": hook " << h.name << " is assigned nowhere in src/app and is not in "
                << seamsName << "\n";
    }
  }
  for (const auto& [name, seam] : seams)
    if (!declared.count(name)) {
      std::cout << seamsName << ":" << seam.line << ": " << name << " is no declared hook: remove its line\n";
      ++failures;
    }
  std::cout << "checkhooks: " << hooks.size() << " hooks in " << headers.size() << " headers, " << wired
            << " assigned in src/app, " << listed << " seams, " << unwired << " unwired; " << failures
            << " failure(s)\n";
  return failures == 0 ? 0 : 1;
}
