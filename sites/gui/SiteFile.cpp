#include "sites/gui/SiteFile.h"

#include "app/core/Paths.h"
#include "app/core/ProgramFolder.h"
#include "app/core/Settings.h"
#include "platform/core/RoutineFailure.h"
#include "platform/core/WholeFile.h"
#include "platform/gui/TreeView.h"
#include "sites/core/SiteFileFormat.h"
#include "sites/gui/frmSites.h"

#include <QDir>

namespace vorlick {

namespace {

const QString RootKey = QStringLiteral("ROO");
constexpr int RootImage = 31;

QString SiteFilePath() {
    return ReadSetting(QStringLiteral("File"), QStringLiteral("Site"));
}

// Where the file of that path is: a relative path is taken beside the options file that names it, never in the
// current folder, which follows the local pane; else the file, passwords and all, would be saved into whatever
// folder the user browses and not be found again from another.
QString SiteFileLocation(const QString& path) {
    return path.isEmpty() || !QDir::isRelativePath(path) ? path : JoinPath(ProgramFolder(), path);
}

void ShowPathInCaption() {
    frmSites::Default()->setCaption(QStringLiteral("Mirtle Site Manager - ") + SiteFilePath());
}

bool HasLineBreak(const QString& text) {
    return text.contains(u'\r') || text.contains(u'\n');
}

// What the file could not hold as it must: a parent line carries its key as it stands, and a line break would
// split a line in two. The part of a key after its "#" is stored scrambled and may hold anything.
void RefuseWhatTheFileCannotHold(const TreeNode& node) {
    const QString key = node.Key();
    if (HasLineBreak(node.Text()) || HasLineBreak(key.left(key.indexOf(u'#')))) {
        RaiseFailure(Failure::InvalidCall,
                     QStringLiteral("The site \"%1\" holds a line break and cannot be saved.").arg(node.Text()));
    }
    if (const std::optional<TreeNode> parent = node.Parent(); parent && parent->Key().contains(u'#')) {
        RaiseFailure(Failure::InvalidCall,
                     QStringLiteral("\"%1\" is under a password and would show it in the site file.").arg(node.Text()));
    }
}

} // namespace

void LoadSiteTree() {
    ShowPathInCaption();
    TreeNodeCollection nodes = frmSites::Default()->TreeView1->Nodes();
    nodes.Clear();
    TreeNode root = nodes.Add(RootKey, QStringLiteral("FTP Sites"));
    root.setImage(RootImage);
    root.setExpandedImage(RootImage + 1);

    PassOver([&] {
        SiteFileFormat::Reader file(SiteFileLocation(SiteFilePath()));
        for (int line = 0; line < 4; ++line) {
            file.readLine(); // the root's record: the root made above stands for it
        }
        while (!file.atEnd()) {
            const QString text = file.readLine();
            const QString parentKey = file.readLine();
            const QString storedKey = file.readLine();
            const QString imageLine = file.readLine();
            TreeNode node =
                nodes.Add(parentKey, TreeRelationship::Child, SiteFileFormat::KeyFromStored(storedKey), text);
            const int image = SiteFileFormat::ImageOf(imageLine);
            node.setImage(image);
            node.setExpandedImage(image + 1);
        }
    });
}

void SaveSiteTree() {
    TreeNodeCollection nodes = frmSites::Default()->TreeView1->Nodes();
    QByteArray content;
    for (int position = 1; position <= nodes.Count(); ++position) {
        const TreeNode node = nodes.Item(position);
        RefuseWhatTheFileCannotHold(node);
        const std::optional<TreeNode> parent = node.Parent();
        content += SiteFileFormat::Record(node.Text(), parent ? std::optional(parent->Key()) : std::nullopt, node.Key(),
                                          node.Image());
    }
    ReplaceWholeFile(SiteFileLocation(SiteFilePath()), content);
    ShowPathInCaption();
}

} // namespace vorlick
