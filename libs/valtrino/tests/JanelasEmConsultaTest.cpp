// Every window the host opens by --window in consultation changes nothing:
// each edit of each page is typed into, each button it shows is pressed
// (questions answered "Sim"), its save keys are tried, and the database's
// rows are the same afterwards. A window the host opens in consultation
// joins the table by one row.
#include "entities/roles/JanelasPapeis.h"
#include "foundation/forms/U_DetailGrid.h"
#include "libs/valtrino/JanelasDoHospedeiro.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/TestDatabase.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <map>

namespace {

class JanelasEmConsulta : public testsupport::DataBaseTest
{
protected:
    static void SetUpTestSuite()
    {
        // One digest per table of the product's schemas, read by the administrator.
        testsupport::execAdmin(R"(CREATE OR REPLACE FUNCTION public.teste_digestos_tabelas() RETURNS text
LANGUAGE plpgsql AS $f$
DECLARE r record; d text; s text := '';
BEGIN
  FOR r IN SELECT schemaname, tablename FROM pg_tables WHERE schemaname LIKE 'kavro%' ORDER BY 1, 2 LOOP
    EXECUTE format('SELECT md5(coalesce(string_agg(t::text, ''|'' ORDER BY t::text), '''')) FROM %I.%I t',
                   r.schemaname, r.tablename) INTO d;
    s := s || r.schemaname || '.' || r.tablename || '=' || d || E'\n';
  END LOOP;
  RETURN s;
END $f$)");
    }

    static std::map<QString, QString> digestos()
    {
        std::map<QString, QString> m;
        for (const QString &linha : valorAdmin(QStringLiteral("SELECT public.teste_digestos_tabelas()")).split(u'\n'))
            if (const qsizetype igual = linha.indexOf(u'='); igual > 0)
                m[linha.left(igual)] = linha.mid(igual + 1);
        return m;
    }
};

bool DaJanela(const QWidget *w, const Form *f) { return w->window() == f && w->isVisible(); }

// Every edit takes no typing; every grid is read-only.
void ConfereEdicoes(Form *f, const QString &pagina, const QStringList &pressionados)
{
    for (QLineEdit *e : f->findChildren<QLineEdit *>()) {
        if (!DaJanela(e, f) || !e->isEnabled())
            continue;
        const QString antes = e->text();
        QTest::keyClicks(e, QStringLiteral("7"));
        EXPECT_TRUE(e->isReadOnly() && e->text() == antes)
            << pagina.toStdString() << " (depois de " << pressionados.join(u',').toStdString() << ")" << ": " << e->objectName().toStdString() << " \"" << e->text().toStdString() << "\"";
    }
    for (QPlainTextEdit *m : f->findChildren<QPlainTextEdit *>())
        if (DaJanela(m, f) && m->isEnabled())
            EXPECT_TRUE(m->isReadOnly()) << pagina.toStdString() << ": " << m->objectName().toStdString();
    for (QAbstractSpinBox *n : f->findChildren<QAbstractSpinBox *>())
        if (DaJanela(n, f) && n->isEnabled())
            EXPECT_TRUE(n->isReadOnly()) << pagina.toStdString() << ": " << n->objectName().toStdString();
    for (DBGrid *g : f->findChildren<DBGrid *>())
        if (DaJanela(g, f) && g->isEnabled())
            EXPECT_TRUE(g->ReadOnly()) << pagina.toStdString() << ": " << g->objectName().toStdString();
}

// Every button shown but "Sair" pressed.
void PressionaBotoes(Form *f, QStringList &pressionados)
{
    for (QAbstractButton *b : f->findChildren<QAbstractButton *>()) {
        if (!DaJanela(b, f) || !b->isEnabled() || b->objectName() == QLatin1String("B_Sair"))
            continue;
        if (!qobject_cast<SpeedButton *>(b) && !qobject_cast<QPushButton *>(b))
            continue;
        pressionados << b->objectName();
        b->click();
        QCoreApplication::processEvents();
    }
}

// Each page of the window, in turn.
void CadaPagina(Form *f, const std::function<void(const QString &)> &faz)
{
    faz(QStringLiteral("(janela)"));
    for (QTabWidget *abas : f->findChildren<QTabWidget *>()) {
        if (!DaJanela(abas, f))
            continue;
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabVisible(i) || !abas->isTabEnabled(i))
                continue;
            abas->setCurrentIndex(i);
            QCoreApplication::processEvents();
            faz(abas->tabText(i));
        }
    }
}

TEST_F(JanelasEmConsulta, NadaMudaNoBanco)
{
    InstalaJanelasPapeis(); // as the library that opens the entity window does
    const struct {
        const char *exportacao;
        const char *chave;
        const char *legenda;
    } casos[] = {
        {"ex_janela_titulo_pagar", "5920", "Título Pagar Detalhe"},
        {"ex_janela_titulo_receber", "6401", "Detalhes do Título a Receber"},
        {"ex_janela_entidade", "7051", "Entidade Detalhe"},
        {"ex_janela_entidade", "6451", "Entidade Detalhe"},
        {"ex_janela_nota_entrada", "9111", "Detalhes Nota Entrada"},
    };
    // Questions are answered "Sim": a write a question guards is tried too.
    ScopedModalHook perguntas([&](ModalRequest &r) {
        if (r.kind == ModalRequest::Kind::Message) {
            mensagens << r.text;
            return (r.buttons & mbYes) ? ModalResult::Yes : ModalResult::OK;
        }
        if (r.kind == ModalRequest::Kind::Window)
            return janela ? janela(r.window) : ModalResult::Cancel;
        return ModalResult::Cancel;
    });
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.exportacao) + " " + c.chave);
        const std::map<QString, QString> antes = digestos();
        QString legenda;
        QStringList pressionados;
        int nivel = 0;
        janela = [&](Form *f) {
            // A window a button opened is driven the same way (its "OK"
            // pressed too), one level down.
            if (nivel > 1)
                return ModalResult::Cancel;
            ++nivel;
            QCoreApplication::processEvents();
            if (nivel == 1)
                legenda = f->Caption();
            CadaPagina(f, [&](const QString &pagina) {
                if (nivel == 1) // the record window in consultation (the one a button opens takes input)
                    ConfereEdicoes(f, pagina, pressionados);
                PressionaBotoes(f, pressionados);
            });
            // The save and new-record keys.
            QTest::keyClick(f, Qt::Key_S, Qt::ControlModifier);
            QTest::keyClick(f, Qt::Key_Insert);
            QCoreApplication::processEvents();
            // Out as the clerk goes: Esc ("Sair").
            QTest::keyClick(f, Qt::Key_Escape);
            QCoreApplication::processEvents();
            EXPECT_FALSE(nivel == 1 && f->isVisible()) << "Esc não fechou a janela: " << mensagens.join(u'\n').toStdString();
            --nivel;
            return ModalResult::Cancel;
        };
        erros.clear();
        AbreJanelaDoHospedeiro(c.exportacao, 1, c.chave, "consulta", true);
        janela = nullptr;
        EXPECT_EQ(legenda, QString::fromUtf8(c.legenda));
        EXPECT_TRUE(erros.isEmpty()) << erros.join(u'\n').toStdString();
        EXPECT_FALSE(db->InTransaction());
        const std::map<QString, QString> depois = digestos();
        for (const auto &[tabela, digesto] : antes)
            EXPECT_EQ(depois.at(tabela), digesto) << tabela.toStdString() << " mudou; botões: "
                                                  << pressionados.join(u',').toStdString();
    }
}

} // namespace
