#include "sites/gui/frmSchedule.h"

#include "platform/gui/ComboBox.h"
#include "platform/gui/ListView.h"
#include "sites/gui/BatchPictures.h"

#include <QFormLayout>

namespace vorlick {

frmSchedule::frmSchedule() : Form(QStringLiteral("frmSchedule")) {
    setCaption(QStringLiteral("Schedule"));
    auto* layout = new QFormLayout(this);
    const auto choice = [&](const char* name, const QString& caption) {
        auto* box = Named(new ComboBox(this), name);
        layout->addRow(caption, box);
        return box;
    };
    cmbOccur = choice("cmbOccur", QStringLiteral("Occurs"));
    cmbSecond = choice("cmbSecond", QStringLiteral("Every seconds"));
    cmbMinute = choice("cmbMinute", QStringLiteral("Every minutes"));
    cmbHour = choice("cmbHour", QStringLiteral("Every hours"));
    cmbDay = choice("cmbDay", QStringLiteral("Every days"));
    cmbWeek = choice("cmbWeek", QStringLiteral("Every weeks"));
    cmbMonthDay = choice("cmbMonthDay", QStringLiteral("Day of the month"));
    cmbMonthMonth = choice("cmbMonthMonth", QStringLiteral("Of every months"));
    cmbMonthThe = choice("cmbMonthThe", QStringLiteral("The"));
    cmbMonthTheDay = choice("cmbMonthTheDay", QStringLiteral("Weekday"));
    cmbMonthTheMonth = choice("cmbMonthTheMonth", QStringLiteral("Of every months"));

    lvwSchedule = Named(new ListView(this), "lvwSchedule");
    lvwSchedule->setColumnHeaders({QStringLiteral("File"), QString(), QString(), QStringLiteral("Interval"),
                                   QStringLiteral("Next run"), QStringLiteral("Start"), QStringLiteral("End")});
    lvwSchedule->setColumnHidden(1, true); // sub-items 1 and 2 hold nothing
    lvwSchedule->setColumnHidden(2, true);
    lvwSchedule->setSmallIcons(BatchPictures()); // the marks 5 and 6
    layout->addRow(lvwSchedule);
    resize(560, 480);
}

} // namespace vorlick
