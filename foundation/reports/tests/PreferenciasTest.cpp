/*
 * Checks that the check boxes of an option group are saved and restored per user and window. The
 * tests set the boxes, save them under a window name, change them and load again, comparing the
 * three states as a string such as "101". Switching the connection to another user shows that rows
 * are kept apart. The last test feeds INI text straight to the restoring routine, without a saved
 * row.
 */
#include "foundation/reports/tests/ConsultaTeste.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "foundation/reports/U_KAVRO_Preferencias.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "testsupport/DatabaseParams.h"

#include <QCheckBox>
#include <QFile>
#include <QGroupBox>

#include <gtest/gtest.h>

namespace {

// An option group as the entity windows have them: two boxes and a panel
// holding a third.
struct Grupo
{
    // The object names matter: they become the section names of the saved text, so a box is found
    // again by its name. The group box owns the boxes and the panel as Qt children and deletes
    // them with itself.
    Grupo()
    {
        a = new QCheckBox(&caixa);
        a->setObjectName(QStringLiteral("cbClientes"));
        b = new QCheckBox(&caixa);
        b->setObjectName(QStringLiteral("cbFornecedores"));
        auto *painel = new QWidget(&caixa);
        c = new QCheckBox(painel);
        c->setObjectName(QStringLiteral("cbInativos"));
    }
    // QString::number turns each bool into "1" or "0", so marca(true, false, true) reads back as
    // "101".
    QString estados() const
    {
        return QString::number(a->isChecked()) + QString::number(b->isChecked()) + QString::number(c->isChecked());
    }
    void marca(bool x, bool y, bool z)
    {
        a->setChecked(x);
        b->setChecked(y);
        c->setChecked(z);
    }
    QGroupBox caixa;
    QCheckBox *a, *b, *c;
};

class PreferenciasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Qt needs an application object before the first widget, and each test builds its Grupo
        // after this.
        ensureGuiApplication();
        testsupport::execAdmin("DELETE FROM kavro.preferencia_usuario");
        conecta("ANA");
    }
    // The parameters are replaced while the connection is closed, so reopening it logs in as the
    // given user.
    void conecta(const char *usuario)
    {
        db.Close();
        db.SetParams(testsupport::databaseParams(usuario));
        db.Open();
    }
    QString consulta(const QString &sql) { return consultaTexto(db, sql); }
    Database db{"Data_Base"};
};

TEST_F(PreferenciasTest, ChoicesRoundTripPerUserAndWindow)
{
    Grupo grupo;
    grupo.marca(true, false, true);
    SalvaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    grupo.marca(false, true, false);
    SalvaPreferenciasUsuario(QStringLiteral("F_Fornecedor"), &grupo.caixa);

    // With every box cleared, the "101" below can come only from the saved row.
    grupo.marca(false, false, false);
    CarregaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    EXPECT_EQ(grupo.estados(), QStringLiteral("101"));
    CarregaPreferenciasUsuario(QStringLiteral("F_Fornecedor"), &grupo.caixa);
    EXPECT_EQ(grupo.estados(), QStringLiteral("010"));

    // Saving again updates the one row of the user and window.
    grupo.marca(true, true, true);
    SalvaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    EXPECT_EQ(consulta(QStringLiteral("SELECT COUNT(*) FROM kavro.preferencia_usuario WHERE form = 'F_Entidade'")),
              QStringLiteral("1"));
    // The section for cbInativos shows that saving also reaches boxes nested in a panel.
    EXPECT_EQ(consulta(QStringLiteral("SELECT convert_from(preferencia, 'UTF8') FROM kavro.preferencia_usuario "
                                      "WHERE form = 'F_Entidade'")),
              QStringLiteral("[cbClientes]\r\nChecked=True\r\n\r\n[cbFornecedores]\r\nChecked=True\r\n\r\n"
                             "[cbInativos]\r\nChecked=True\r\n\r\n"));
    QFile ini(RetornaDiretorioTemporario() + QStringLiteral("F_Fornecedor.INI"));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("[cbInativos]"));

    // Another user has rows of his own; without one, nothing changes.
    conecta("BRUNO");
    // BRUNO has no row yet, so loading must leave this "010" as it is, not clear the boxes or take
    // ANA's "111".
    grupo.marca(false, true, false);
    CarregaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    EXPECT_EQ(grupo.estados(), QStringLiteral("010"));
    SalvaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    EXPECT_EQ(consulta(QStringLiteral("SELECT string_agg(username, ',' ORDER BY username) FROM "
                                      "kavro.preferencia_usuario WHERE form = 'F_Entidade'")),
              QStringLiteral("ANA,BRUNO"));
    conecta("ANA");
    CarregaPreferenciasUsuario(QStringLiteral("F_Entidade"), &grupo.caixa);
    EXPECT_EQ(grupo.estados(), QStringLiteral("111"));
}

TEST_F(PreferenciasTest, UnreadableValuesLeaveTheirBoxAlone)
{
    Grupo grupo;
    TIniMemoria ini;
    ini.CarregaTexto(QStringLiteral("[cbClientes]\r\nChecked=talvez\r\n[CBFORNECEDORES]\r\nchecked=true\r\n"
                                    "[cbInativos]\r\nChecked=0\r\n"));
    // "talvez" is no readable value, so the first box stays on. The second is switched on although
    // section and key differ in case, and 0 switches the third off: "101" becomes "110".
    grupo.marca(true, false, true);
    RestauraEstadoCaixas(&grupo.caixa, ini);
    EXPECT_EQ(grupo.estados(), QStringLiteral("110"));
}

} // namespace
