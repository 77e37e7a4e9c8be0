/*
 * Turns JSON template files into detached object trees and caches each finished tree under its
 * normalised path. Load reads a file and Build passes the JSON to a Builder, which creates nodes
 * depth first while a LoadVisitor fills component fields and queues references. The queue is
 * resolved once the whole tree stands, because a path may name a node built later. Nested
 * templates come through the same cache and are copied in. Bad input throws during the build, and
 * Load turns that into nullptr and a stored message. DumpComponents goes the other way and writes
 * component fields as JSON.
 */
#include "engine/TemplateLoader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/TemplateBuilder.h"

namespace engine {
namespace {

using nlohmann::json;

// State shared by all loads. The trees in loaded are owned here, and Load hands out raw pointers
// to them. The loading list works as a stack of the paths being built, outermost first, and
// failures counts only loads that failed at the outermost level.
struct Cache {
    std::map<std::string, std::unique_ptr<GameObject>> loaded;
    std::vector<std::string> loading;  // guards against a template that contains itself
    std::string lastError;
    std::size_t failures = 0;
};
Cache& TheCache() {
    static Cache c;
    return c;
}

// A reference field waiting for its target. The ref pointer leads into a component, or to an
// element of one of its lists, so that component must stay alive and the list keep its size until
// Resolve has run. The JSON value is a copy.
struct PendingRef {
    RefBase* ref;
    const RefType* type;
    json value;
    std::string where;
};

// Shortens a value for an error message: up to 60 bytes are shown whole, longer text is cut to at
// most 57 bytes and three dots.
std::string Describe(const json& v) {
    // The replace handler substitutes invalid UTF-8, where the default one would throw while an
    // error is being reported.
    std::string s = v.dump(-1, ' ', false, json::error_handler_t::replace);
    if (s.size() <= 60) return s;
    // If byte 57 continues a character, the cut moves back to that character's first byte and
    // drops it whole: for a three-byte character at bytes 56 to 58 the cut becomes 56.
    size_t cut = 57;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    return s.substr(0, cut) + "...";
}

// An int from an integral JSON number (3 or 3.0) within the int range.
bool ToInt(const json& j, int& out) {
    // Unsigned has to be tested first, since is_number_integer is true for unsigned numbers as
    // well. Read as signed, 18446744073709551615 would turn into -1 and pass the range check.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const auto i = j.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (j.is_number_float()) {
        const double d = j.get<double>();
        // The range test is negated so that NaN, which fails every comparison, is refused too. It
        // comes before the cast because converting an out-of-range double to int is undefined. 3.0
        // passes, 3.5 differs from its floor and fails.
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::floor(d))
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// Sets component fields from one JSON object; reference fields are queued.
class LoadVisitor final : public FieldVisitor {
public:
    // The JSON object and the queue are held by reference and must outlive the visitor. With
    // refsRequired set, a missing single reference is an error; otherwise it is left as it was.
    LoadVisitor(const json& obj, std::string where, std::vector<PendingRef>& refs, bool refsRequired)
        : obj_(obj), where_(std::move(where)), refs_(refs), refsRequired_(refsRequired) {}

    void Field(const char* n, int& v) override {
        // A missing key leaves the field at the value it already has, and the same goes for the
        // other value fields below.
        if (const json* j = Get(n)) {
            if (!ToInt(*j, v)) Fail(n, "expected an integer from -2147483648 to 2147483647", *j);
        }
    }
    // An enumeration: its value's name, or its number (files written before
    // the names, and numbers beyond the named ones).
    void Field(const char* n, int& v, std::span<const EnumValueName> names) override {
        const json* j = Get(n);
        if (!j) return;
        if (j->is_string()) {
            const std::string& text = j->get_ref<const std::string&>();
            // Names must match exactly, including case.
            for (const EnumValueName& e : names)
                if (e.name == text) {
                    v = e.value;
                    return;
                }
            // No name matched, so the message lists them all: names A and B give "expected one of
            // A, B (or its number)".
            std::string choices;
            for (const EnumValueName& e : names) choices += (choices.empty() ? "" : ", ") + std::string(e.name);
            Fail(n, "expected one of " + choices + " (or its number)", *j);
        }
        if (!j->is_number_integer() && !(j->is_number_float() && j->get<double>() == (int)j->get<double>()))
            Fail(n, "expected one of the names or an integer", *j);
        v = j->get<int>();
    }
    void Field(const char* n, float& v) override {
        if (const json* j = Get(n)) v = Single(n, *j);
    }
    void Field(const char* n, double& v) override {
        if (const json* j = Get(n)) v = Number(n, *j);
    }
    void Field(const char* n, bool& v) override {
        if (const json* j = Get(n)) {
            // Numbers do not count as truth values: 0 and 1 are refused.
            if (!j->is_boolean()) Fail(n, "expected true or false", *j);
            v = j->get<bool>();
        }
    }
    void Field(const char* n, std::string& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_string()) Fail(n, "expected a text", *j);
            v = j->get<std::string>();
        }
    }
    void Field(const char* n, Vec2& v) override {
        if (const json* j = Get(n)) {
            // Floats has checked the length, so both indices exist.
            auto a = Floats(n, *j, 2, 2);
            v = {a[0], a[1]};
        }
    }
    void Field(const char* n, Vec3& v) override {
        if (const json* j = Get(n)) {
            auto a = Floats(n, *j, 3, 3);
            v = {a[0], a[1], a[2]};
        }
    }
    void Field(const char* n, Color& v) override {
        if (const json* j = Get(n)) {
            // A colour is hex text or a list of three or four numbers. List numbers are stored as
            // written, not divided by 255 as hex pairs are, and a missing fourth number means an
            // alpha of 1.
            if (j->is_string()) {
                v = ParseHex(n, *j);
            } else {
                auto a = Floats(n, *j, 3, 4);
                v = {a[0], a[1], a[2], a.size() > 3 ? a[3] : 1.f};
            }
        }
    }
    void Field(const char* n, std::vector<int>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) Fail(n, "expected a list of integers", *j);
            // The list in the file replaces the component's own; it is not appended to it.
            v.clear();
            for (const auto& e : *j) {
                int x = 0;
                // A bad element throws with the list partly filled, which does no harm to a
                // template because the whole build is given up.
                if (!ToInt(e, x)) Fail(n, "expected a list of integers from -2147483648 to 2147483647", *j);
                v.push_back(x);
            }
        }
    }
    void Field(const char* n, std::vector<float>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) Fail(n, "expected a list of numbers", *j);
            v.clear();
            for (const auto& e : *j) v.push_back(Single(n, e));
        }
    }
    void Field(const char* n, std::vector<std::string>& v) override {
        if (const json* j = Get(n)) {
            if (!j->is_array()) Fail(n, "expected a list of texts", *j);
            v.clear();
            for (const auto& e : *j) {
                if (!e.is_string()) Fail(n, "expected a list of texts", *j);
                v.push_back(e.get<std::string>());
            }
        }
    }
    void Field(const char* n, RefBase& ref, const RefType& type) override {
        const json* j = Get(n);
        if (!j) {
            if (refsRequired_) throw TemplateError(where_ + ", field '" + n + "': missing (write null for none)");
            return;
        }
        // Nothing is assigned yet, as the target may be a node that has not been built. The
        // location text is stored now because the visitor is gone by the time Resolve reports an
        // error.
        refs_.push_back({&ref, &type, *j, where_ + ", field '" + n + "'"});
    }
    void Field(const char* n, RefListBase& list, const RefType& type) override {
        // A missing list means an empty one.
        const json* j = Get(n);
        if (!j) return;
        if (!j->is_array()) Fail(n, "expected a list of object paths", *j);
        // The queue stores the address of each element, so the list gets its full size before the
        // first address is taken.
        list.resize(j->size());
        for (size_t i = 0; i < j->size(); ++i)
            refs_.push_back({&list.at(i), &type, (*j)[i], where_ + ", field '" + n + "[" + std::to_string(i) + "]'"});
    }

    // Keys of the JSON object that no field claimed.
    std::vector<std::string> Unclaimed(const std::set<std::string>& reserved) const {
        // Gives a useful answer only after the component's Fields has run, since keys are marked
        // as seen when a field asks for them.
        std::vector<std::string> out;
        for (auto it = obj_.begin(); it != obj_.end(); ++it)
            if (!seen_.count(it.key()) && !reserved.count(it.key())) out.push_back(it.key());
        return out;
    }

private:
    // Marks the name as claimed even if the key is absent. The result is nullptr only for an
    // absent key: a written null comes back as a JSON null, which value fields and reference lists
    // refuse and single references accept.
    const json* Get(const char* n) {
        seen_.insert(n);
        auto it = obj_.find(n);
        return it == obj_.end() ? nullptr : &*it;
    }
    // Never returns, so callers use the value right after their check without an else branch.
    [[noreturn]] void Fail(const char* n, const std::string& what, const json& got) {
        throw TemplateError(where_ + ", field '" + n + "': " + what + ", got " + Describe(got));
    }
    double Number(const char* n, const json& j) {
        if (!j.is_number()) Fail(n, "expected a number", j);
        return j.get<double>();
    }
    float Single(const char* n, const json& j) {
        const double d = Number(n, j);
        // Checked while still a double: 1e39 is refused here instead of being cast to a float that
        // cannot hold it. NaN fails the comparison and is refused as well.
        if (!(std::fabs(d) <= std::numeric_limits<float>::max())) Fail(n, "expected a number in the float range", j);
        return static_cast<float>(d);
    }
    // Both bounds are inclusive: a colour passes 3 and 4, vectors pass the same number twice. One
    // bad element fails the whole list.
    std::vector<float> Floats(const char* n, const json& j, size_t minN, size_t maxN) {
        if (!j.is_array() || j.size() < minN || j.size() > maxN)
            Fail(n, "expected a list of " + std::to_string(minN) + " numbers", j);
        std::vector<float> out;
        for (const auto& e : j) out.push_back(Single(n, e));
        return out;
    }
    Color ParseHex(const char* n, const json& j) {
        std::string s = j.get<std::string>();
        // The leading # is optional.
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        // Length and digits are checked before stoi sees the text, because stoi would take a sign
        // or leading blanks and throws its own exception when it finds no digits.
        if ((s.size() != 6 && s.size() != 8) || s.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
            Fail(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"", j);
        // Each pair of digits becomes a fraction of 255. "#FF8000" gives 255/255 = 1, 128/255 =
        // about 0.502 and 0, with alpha 1 because there is no fourth pair.
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.f; };
        return {byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 1.f};
    }

    const json& obj_;
    std::string where_;
    std::vector<PendingRef>& refs_;
    bool refsRequired_;
    std::set<std::string> seen_;
};

// Reads placement values, which do not pass through a LoadVisitor, so the caller supplies the key
// for the message. The length is tested before the elements are touched.
Vec2 ReadVec2(const json& j, const std::string& where, const char* key) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw TemplateError(where + ", '" + key + "': expected [x, y], got " + Describe(j));
    return {j[0].get<float>(), j[1].get<float>()};
}
Vec3 ReadVec3(const json& j, const std::string& where, const char* key) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number())
        throw TemplateError(where + ", '" + key + "': expected [x, y, z], got " + Describe(j));
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

// Builds the tree of one template. The queue in refs_ collects references from all nodes of the
// tree and is not emptied afterwards, so a Builder serves a single BuildRoot call.
class Builder {
public:
    explicit Builder(std::string file) : file_(std::move(file)) {}

    std::unique_ptr<GameObject> BuildRoot(const json& node) {
        auto root = BuildNode(node, "", nullptr);
        // Runs after the last node is attached, so references may point forwards, backwards or up
        // the tree. If this throws, root still owns the tree and frees it.
        Resolve(root.get());
        return root;
    }

private:
    // The root has an empty path and is shown as '.'.
    std::string Where(const std::string& path) const {
        return file_ + ": node '" + (path.empty() ? "." : path) + "'";
    }

    // Overwrites only what the node mentions, so a copied template keeps the rest of its own
    // placement. The blocks run in a fixed order whatever the order in the file: with both
    // rect.pos and pos given, pos is applied last and wins.
    void ApplyPlacement(GameObject* g, const json& node, const std::string& where) {
        if (auto it = node.find("active"); it != node.end()) {
            if (!it->is_boolean()) throw TemplateError(where + ", 'active': expected true or false");
            TemplateBuilder::SetActiveSilently(g, it->get<bool>());
        }
        if (auto it = node.find("rect"); it != node.end()) {
            auto* rt = dynamic_cast<RectTransform*>(g->transform());
            // Comes up only for nested templates: a node without one gets a RectTransform whenever
            // it has a rect key, while a copied template keeps the kind of transform it was made
            // with.
            if (!rt) throw TemplateError(where + ", 'rect': the node has a plain transform");
            if (!it->is_object()) throw TemplateError(where + ", 'rect': expected an object");
            for (auto f = it->begin(); f != it->end(); ++f) {
                const std::string& k = f.key();
                if (k == "anchorMin") rt->anchorMin = ReadVec2(*f, where, "rect.anchorMin");
                else if (k == "anchorMax") rt->anchorMax = ReadVec2(*f, where, "rect.anchorMax");
                else if (k == "pivot") rt->pivot = ReadVec2(*f, where, "rect.pivot");
                else if (k == "size") rt->sizeDelta = ReadVec2(*f, where, "rect.size");
                else if (k == "pos") rt->anchoredPosition = ReadVec2(*f, where, "rect.pos");
                else if (k == "scale") rt->localScale = ReadVec3(*f, where, "rect.scale");
                else if (k == "rot") rt->localRotation = Quat::Euler(ReadVec3(*f, where, "rect.rot"));
                else throw TemplateError(where + ", 'rect': unknown key '" + k + "'");
            }
        }
        if (auto it = node.find("transform"); it != node.end()) {
            if (!it->is_object()) throw TemplateError(where + ", 'transform': expected an object");
            // Works on both kinds of transform. On a RectTransform, pos sets localPosition here,
            // not anchoredPosition.
            Transform* t = g->transform();
            for (auto f = it->begin(); f != it->end(); ++f) {
                const std::string& k = f.key();
                if (k == "pos") t->localPosition = ReadVec3(*f, where, "transform.pos");
                else if (k == "rot") t->localRotation = Quat::Euler(ReadVec3(*f, where, "transform.rot"));
                else if (k == "scale") t->localScale = ReadVec3(*f, where, "transform.scale");
                else throw TemplateError(where + ", 'transform': unknown key '" + k + "'");
            }
        }
        if (auto it = node.find("pos"); it != node.end()) {
            // The short form follows the transform: two numbers for a RectTransform, three for a
            // plain one.
            if (auto* rt = dynamic_cast<RectTransform*>(g->transform()))
                rt->anchoredPosition = ReadVec2(*it, where, "pos");
            else
                g->transform()->localPosition = ReadVec3(*it, where, "pos");
        }
    }

    // Builds a node and its subtree, starting from a template copy or an empty object, then
    // applying name, placement, components and children. That order lets the node override what
    // its template brought. The parent only helps to choose the transform and the path; the caller
    // attaches the returned object.
    std::unique_ptr<GameObject> BuildNode(const json& node, const std::string& path, GameObject* parent) {
        std::string where = Where(path);
        if (!node.is_object()) throw TemplateError(where + ": expected an object");
        static const std::set<std::string> nodeKeys = {"name", "active", "rect", "transform", "pos",
                                                      "components", "children", "template"};
        // Unknown keys are refused, so a misspelt one fails the load instead of being silently
        // ignored.
        for (auto it = node.begin(); it != node.end(); ++it)
            if (!nodeKeys.count(it.key())) throw TemplateError(where + ": unknown key '" + it.key() + "'");

        std::unique_ptr<GameObject> g;
        if (auto t = node.find("template"); t != node.end()) {
            if (!t->is_string()) throw TemplateError(where + ", 'template': expected a template path");
            // Load returns the shared cached tree, which must not be changed, hence the copy
            // below. On failure its message is appended to this node's location, so with deeper
            // nesting the text reads from the outermost file to the innermost.
            GameObject* inner = TemplateLoader::Load(t->get<std::string>());
            if (!inner) throw TemplateError(where + ": in template '" + t->get<std::string>() + "': " + TemplateLoader::LastError());
            CopyMap m;
            g = TemplateBuilder::Copy(inner, m);
            RemapNested(m);
        } else {
            // The rect kind is inherited: a child under a RectTransform gets one too, even without
            // a rect key of its own.
            bool rect = node.contains("rect") || (parent && dynamic_cast<RectTransform*>(parent->transform()));
            g = std::make_unique<GameObject>("GameObject", rect ? std::make_unique<RectTransform>() : nullptr);
        }
        if (auto n = node.find("name"); n != node.end()) {
            if (!n->is_string()) throw TemplateError(where + ", 'name': expected a text");
            g->name = n->get<std::string>();
        }
        // Paths start below the root, whose own name is not part of them. A child Title of the
        // root has the path "Title", and its child Icon has "Title/Icon".
        std::string myPath = parent ? (path.empty() ? g->name : path) : "";
        where = Where(myPath);
        ApplyPlacement(g.get(), node, where);

        if (auto cs = node.find("components"); cs != node.end()) {
            if (!cs->is_array()) throw TemplateError(where + ", 'components': expected a list");
            for (const auto& cj : *cs) {
                // The contains test must come first, because reading a missing key of a const JSON
                // object with [] is undefined.
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
                    throw TemplateError(where + ": a component needs a \"type\"");
                std::string type = cj["type"].get<std::string>();
                std::string cwhere = where + ", component " + type;
                Component* c = nullptr;
                // The node already has its transform, so either type name sets fields on that one,
                // whatever its kind, and adds no second component.
                if (type == "Transform" || type == "RectTransform") {
                    c = g->transform();
                } else {
                    auto made = ComponentRegistry::Create(type);
                    if (!made) throw TemplateError(where + ": unknown component type '" + type + "'");
                    c = TemplateBuilder::AddComponent(g.get(), std::move(made));
                }
                LoadVisitor lv(cj, cwhere, refs_, true);
                c->Fields(lv);
                // Fields has asked for every key it knows by now. The type key was read here and
                // not by the component, so it is excused by hand.
                auto extra = lv.Unclaimed({"type"});
                if (!extra.empty()) throw TemplateError(cwhere + ": unknown field '" + extra.front() + "'");
                holders_.push_back(g.get());
            }
        }
        if (auto ch = node.find("children"); ch != node.end()) {
            if (!ch->is_array()) throw TemplateError(where + ", 'children': expected a list");
            for (const auto& cn : *ch) {
                // The name is needed for the child's path before the child exists. An entry that
                // is no object passes here with the default name and is rejected by BuildNode.
                std::string childName = cn.is_object() && cn.contains("name") && cn["name"].is_string()
                                            ? cn["name"].get<std::string>()
                                            : "GameObject";
                std::string childPath = myPath.empty() ? childName : myPath + "/" + childName;
                // The child is complete before it is attached. Children listed here come after
                // those copied from the node's template.
                TemplateBuilder::AddChild(g.get(), BuildNode(cn, childPath, g.get()));
            }
        }
        return g;
    }

    // References inside a nested template point at the cached template; point
    // them at the copy instead.
    void RemapNested(const CopyMap& m) {
        class Remap final : public RefOnlyVisitor {
        public:
            explicit Remap(const CopyMap& mm) : m_(mm) {}
            void Field(const char*, RefBase& r, const RefType&) override { Fix(r); }
            void Field(const char*, RefListBase& l, const RefType&) override {
                for (size_t i = 0; i < l.size(); ++i) Fix(l.at(i));
            }
            using RefOnlyVisitor::Field;

        private:
            void Fix(RefBase& r) {
                // A target outside the copied tree, such as another template's asset, is not in
                // the map and stays as it is. An empty reference finds no entry either and stays
                // empty.
                auto it = m_.find(r.object());
                if (it != m_.end()) r.Reset(it->second);
            }
            const CopyMap& m_;
        } remap(m);
        for (const auto& [from, to] : m)
            if (auto* c = dynamic_cast<Component*>(to)) c->Fields(remap);
    }

    // Works through the queue in the order it was filled. A value is null, a path below the root,
    // or an object naming another template as asset; the found object is then narrowed to what the
    // field's type needs.
    void Resolve(GameObject* root) {
        for (auto& p : refs_) {
            const json& v = p.value;
            if (v.is_null()) {
                // A written null also clears a reference the component may have held from its
                // construction.
                p.ref->Reset();
                continue;
            }
            GameObject* target = nullptr;
            if (v.is_string()) {
                std::string path = v.get<std::string>();
                target = path.empty() || path == "." ? root : root->FindChild(path);
                if (!target) throw TemplateError(p.where + ": no object at path '" + path + "'");
            } else if (v.is_object() && v.contains("asset") && v["asset"].is_string()) {
                std::string asset = v["asset"].get<std::string>();
                // An asset reference points at the cached tree itself, not at a copy, so fields
                // naming the same asset share it. The current template is still on the loading
                // stack, so naming itself as asset fails as containing itself.
                target = TemplateLoader::Load(asset);
                if (!target) throw TemplateError(p.where + ": in template '" + asset + "': " + TemplateLoader::LastError());
            } else {
                throw TemplateError(p.where + ": expected an object path, {\"asset\": path} or null, got " +
                                    Describe(v));
            }
            Object* o = p.type->resolve(target);
            if (!o)
                throw TemplateError(p.where + ": object '" + target->PathFrom(root) + "' has no component of the type the field needs");
            p.ref->Reset(o);
        }
    }

    std::string file_;
    std::vector<PendingRef> refs_;
    std::vector<GameObject*> holders_;
};

}  // namespace

// Builds without caching the result: the caller owns the tree, and errors arrive as exceptions.
// The label appears only in messages. Templates named inside the JSON still go through Load and
// its cache.
std::unique_ptr<GameObject> TemplateLoader::Build(const json& node, const std::string& fileLabel) {
    Builder b(fileLabel);
    return b.BuildRoot(node);
}

GameObject* TemplateLoader::Load(const std::string& pathAsWritten) {
    // One key per file, however the path is spelt ("UI/./UIMain"), so that a
    // template that includes itself is always recognised.
    const std::string path = std::filesystem::path(pathAsWritten).lexically_normal().generic_string();
    Cache& c = TheCache();
    // Only successful builds are stored, so a path that failed is read and tried again on the next
    // call.
    if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second.get();
    // Only the outermost load reports; a nested failure travels up in the message.
    auto fail = [&c](std::string message) -> GameObject* {
        c.lastError = std::move(message);
        // An empty stack means that no other template is waiting for this one. Nested failures are
        // therefore neither logged nor counted on their own.
        if (c.loading.empty()) {
            ++c.failures;
            Log::Error(c.lastError);
        }
        return nullptr;
    };
    // If A contains B and B contains A, the stack holds A and B when A is asked for again, and the
    // match ends the recursion.
    for (const auto& l : c.loading)
        if (l == path) return fail(Resources::FileOf(path).string() + ": the template contains itself");
    std::string err;
    auto doc = Resources::LoadJson(path, &err);
    if (!doc) return fail(err);
    // Pushed only once the file has been read, so the early returns above have nothing to pop.
    c.loading.push_back(path);
    try {
        auto root = Build(*doc, Resources::FileOf(path).string());
        c.loading.pop_back();
        // "GameObject" is the name a node gets when the file gives none; the root then takes the
        // last part of the path, so "UI/UIMain" becomes "UIMain".
        if (root->name == "GameObject") root->name = std::filesystem::path(path).filename().string();
        // The map owns the tree through a pointer, so the returned address stays the same when
        // other templates are added.
        return c.loaded.emplace(path, std::move(root)).first->second.get();
    } catch (const std::exception& e) {
        // Popped before fail is called, because fail takes an empty stack as the sign of an
        // outermost load.
        c.loading.pop_back();
        return fail(e.what());
    }
}

std::vector<GameObject*> TemplateLoader::LoadAll(const std::string& folder) {
    std::vector<GameObject*> out;
    // Templates that fail are left out, so the result can be shorter than the folder's listing.
    for (const auto& p : Resources::ListFolder(folder))
        if (GameObject* g = Load(p)) out.push_back(g);
    return out;
}

// A later successful load does not clear the message, so it tells something about a load only
// right after that load returned nullptr.
const std::string& TemplateLoader::LastError() { return TheCache().lastError; }
std::size_t TemplateLoader::FailureCount() { return TheCache().failures; }

// Frees the cached trees, so pointers obtained from Load must no longer be used. It must not run
// during a load, which relies on its own entry in the loading stack. The failure count is kept.
void TemplateLoader::ClearCache() {
    Cache& c = TheCache();
    c.loaded.clear();
    c.loading.clear();
    c.lastError.clear();
}

// ---- dump ---------------------------------------------------------------

namespace {
// Writes each visited field under its name into the given object, which must outlive the visitor.
// References are written as plain names, not as paths, so the result is for reading and not for
// loading back.
class DumpVisitor final : public FieldVisitor {
public:
    explicit DumpVisitor(json& out) : out_(out) {}
    void Field(const char* n, int& v) override { out_[n] = v; }
    void Field(const char* n, float& v) override { out_[n] = v; }
    void Field(const char* n, double& v) override { out_[n] = v; }
    void Field(const char* n, bool& v) override { out_[n] = v; }
    void Field(const char* n, std::string& v) override { out_[n] = v; }
    // The braced numbers become a JSON array, [x, y], the same shape LoadVisitor reads.
    void Field(const char* n, Vec2& v) override { out_[n] = {v.x, v.y}; }
    void Field(const char* n, Vec3& v) override { out_[n] = {v.x, v.y, v.z}; }
    void Field(const char* n, Color& v) override { out_[n] = {v.r, v.g, v.b, v.a}; }
    void Field(const char* n, std::vector<int>& v) override { out_[n] = v; }
    void Field(const char* n, std::vector<float>& v) override { out_[n] = v; }
    void Field(const char* n, std::vector<std::string>& v) override { out_[n] = v; }
    void Field(const char* n, RefBase& r, const RefType&) override { out_[n] = Name(r); }
    void Field(const char* n, RefListBase& l, const RefType&) override {
        json a = json::array();
        for (size_t i = 0; i < l.size(); ++i) a.push_back(Name(l.at(i)));
        out_[n] = a;
    }

private:
    // Gives null for an empty reference, the name for an object, and name and type for a
    // component: a Label on Title is written as "Title:Label".
    static json Name(RefBase& r) {
        Object* o = r.object();
        if (!o) return nullptr;
        if (auto* g = dynamic_cast<GameObject*>(o)) return g->name;
        if (auto* c = dynamic_cast<Component*>(o)) return c->name() + ":" + c->ComponentName();
        return "?";
    }
    json& out_;
};
}  // namespace

// Covers the components of this one object and not its children. Entries are keyed by component
// type, so a second component of the same type replaces the first in the result.
json DumpComponents(const GameObject* g) {
    json out = json::object();
    for (const auto& c : g->components()) {
        json fields = json::object();
        DumpVisitor dv(fields);
        c->Fields(dv);
        out[c->ComponentName()] = fields;
    }
    return out;
}

}  // namespace engine
