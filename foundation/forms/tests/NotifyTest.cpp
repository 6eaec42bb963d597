/*
 * Drives the notification window from its list of entities to the rows it queues in the database.
 * The fixture inserts entities with e-mail addresses of several types, and gerenciarNotificacoes
 * turns the entity list into recipient and sender choices according to the process number. The
 * tests then work the window through its buttons, its grid and the shared look-up, with a
 * ScopedModalHook answering whatever opens. What they check is the recipient table, the attachment
 * list and, after sending, the notification tables. Most tests call gerenciarNotificacoes first,
 * because the recipients come from it.
 */
#include "foundation/lookups/C_PesquisaGlobal.h"
#include "foundation/forms/U_Notify.h"
#include "foundation/reports/tests/ConsultaTeste.h"
#include "platform/db/MemTable.h"
#include "platform/report/tests/ReportTestSupport.h"
#include "platform/ui/DBGrid.h"
#include "testsupport/DatabaseParams.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Entity 9201 has two addresses of type FI, one of type CO and one without a type; 9202 has none.
// 9203 is an employee whose own address is offered as a sender.
class NotifyTest : public FilaNotificacaoTeste
{
protected:
    // The deletes come before the inserts, so rows left by an earlier run don't clash with the
    // fixed ids. Employee and address rows go before the entities they refer to.
    NotifyTest()
        : FilaNotificacaoTeste(R"(
            DELETE FROM kavro_rh.funcionario WHERE codigo_funcionario = 9203;
            DELETE FROM kavro_ven.entidade_email WHERE id_entidade IN (9201, 9202, 9203);
            DELETE FROM kavro_ven.entidade WHERE id_entidade IN (9201, 9202, 9203);
            INSERT INTO kavro_ven.entidade (id_entidade, codigo_entidade, nome) VALUES
                (9201, 601, 'Mercado Central'), (9202, 602, 'Padaria Pão Quente'), (9203, 603, 'Ana Analista');
            INSERT INTO kavro_ven.entidade_email (id_entidade_email, id_entidade, tipo_mail, email) VALUES
                (nextval('kavro_ven.sq_entidade_email'), 9201, 'FI', 'financeiro@mercado.com.br'),
                (nextval('kavro_ven.sq_entidade_email'), 9201, 'CO', 'vendas@mercado.com.br'),
                (nextval('kavro_ven.sq_entidade_email'), 9201, 'FI', 'contas@mercado.com.br'),
                (nextval('kavro_ven.sq_entidade_email'), 9201, NULL, 'socio@mercado.com.br'),
                (nextval('kavro_ven.sq_entidade_email'), 9203, 'PE', 'ana@quorvane.com.br');
            INSERT INTO kavro_rh.funcionario (codigo_funcionario, id_entidade, username) VALUES (9203, 9203, 'ANA ');
        )")
    {
    }
    void SetUp() override
    {
        FilaNotificacaoTeste::SetUp();
        // 9999 has no row in the entity table, so the window is expected to list two recipients
        // for these three entities.
        for (double id : {9201.0, 9202.0, 9999.0}) {
            auto entidade = std::make_shared<U_Notificacoes::TEntidade>();
            entidade->idEntidade = id;
            entidades << entidade;
        }
        // The tag's value replaces its name in the message when the notification is made; the
        // sending test relies on it.
        entidades[0]->adicionarTag(QStringLiteral("<NOME>"), QStringLiteral("Mercado Central"));
        janela = Form::CreateForm<TF_Notify>(nullptr);
    }
    void TearDown() override
    {
        if (janela)
            janela->Free();
        // The look-up window is a global that outlives a test. Setting the pointer to null as the
        // window is freed keeps the next test from using a dead window.
        if (TF_PesquisaGlobal2)
            std::exchange(TF_PesquisaGlobal2, nullptr)->Free();
    }

    // Gives each recipient as tick:code:addresses, joined by commas, such as "1:601:,0:602:". It
    // walks the window's own table and leaves the cursor at the end, so a test that needs a
    // current record must move there again.
    QString recipientes()
    {
        QStringList linhas;
        MemTable &t = *janela->Q_Destinatario;
        for (t.First(); !t.Eof(); t.Next())
            linhas << t.FieldByName(QStringLiteral("SELECIONADO")).AsString() + QLatin1Char(':') +
                          t.FieldByName(QStringLiteral("CODIGO_CLIENTE")).AsString() + QLatin1Char(':') +
                          t.FieldByName(QStringLiteral("EMAIL")).AsString();
        return linhas.join(QLatin1Char(','));
    }

    QList<std::shared_ptr<U_Notificacoes::TEntidade>> entidades;
    TF_Notify *janela = nullptr;
    QTemporaryDir dir;
};

TEST_F(NotifyTest, PreparesSendersAndRecipientsByProcess)
{
    janela->gerenciarNotificacoes(1, QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), entidades, 1, true);
    // Process 1 fills in only the FI addresses, joined by a semicolon. Recipient 602 has none but
    // is still listed and ticked.
    EXPECT_EQ(recipientes(), QStringLiteral("1:601:financeiro@mercado.com.br;contas@mercado.com.br,1:602:"));
    ASSERT_EQ(janela->cmbRemetente->count(), 2);
    EXPECT_EQ(janela->cmbRemetente->itemText(0), QStringLiteral("financeiro@quorvane.com.br"));
    EXPECT_EQ(janela->cmbRemetente->itemText(1), QStringLiteral("ana@quorvane.com.br"));
    EXPECT_EQ(janela->cmbRemetente->Text(), QStringLiteral("financeiro@quorvane.com.br"));
    // The window isn't shown yet, so isVisible() would be false in any case; isHidden() tells
    // whether the panel itself was hidden.
    EXPECT_FALSE(janela->pnlAnexo->isHidden());

    // A second call on the same window replaces the recipients instead of adding to them, and
    // picks the sender anew.
    janela->gerenciarNotificacoes(99, QString(), entidades, 1, false);
    EXPECT_EQ(recipientes(), QStringLiteral("1:601:,1:602:")) << "other processes fill no addresses";
    EXPECT_EQ(janela->cmbRemetente->Text(), QStringLiteral("ana@quorvane.com.br"));
    EXPECT_TRUE(janela->pnlAnexo->isHidden());

    // Both recipients start ticked, so inverting clears both.
    janela->btnInverterSelecao->Click();
    EXPECT_EQ(recipientes(), QStringLiteral("0:601:,0:602:"));
    janela->btnSelecionarTodos->Click();
    EXPECT_EQ(recipientes(), QStringLiteral("1:601:,1:602:"));
    janela->btnDesmarcarTodos->Click();
    EXPECT_EQ(recipientes(), QStringLiteral("0:601:,0:602:"));
}

TEST_F(NotifyTest, OnlyTheTickAndTheAddressesOfARecipientCanBeEdited)
{
    janela->gerenciarNotificacoes(1, QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), entidades, 1, true);
    const QAbstractItemModel *modelo = janela->grdDestinatarios->View()->model();
    struct Caso {
        const char *titulo;
        Qt::ItemFlags edicao; // the tick is a check box, the addresses are typed
    };
    const Caso casos[] = {{"", Qt::ItemIsUserCheckable},
                          {"Código", Qt::NoItemFlags},
                          {"Razão Social", Qt::NoItemFlags},
                          {"e-mail", Qt::ItemIsEditable}};
    // The loop indexes the case table by column, so a different column count must stop the test
    // here.
    ASSERT_EQ(modelo->columnCount(), 4);
    for (int coluna = 0; coluna < 4; ++coluna) {
        const Caso &caso = casos[coluna];
        EXPECT_EQ(modelo->headerData(coluna, Qt::Horizontal).toString(), QString::fromUtf8(caso.titulo));
        // The mask drops flags such as enabled and selectable, which the cases don't describe.
        EXPECT_EQ(modelo->flags(modelo->index(0, coluna)) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable),
                  caso.edicao)
            << caso.titulo;
    }

    // Clearing the second recipient's box writes 0 into its tick.
    QAbstractItemModel *grade = janela->grdDestinatarios->View()->model();
    EXPECT_EQ(grade->data(grade->index(1, 0), Qt::CheckStateRole), Qt::Checked);
    EXPECT_FALSE(grade->data(grade->index(1, 0)).isValid()) << "a box, no text";
    EXPECT_TRUE(grade->setData(grade->index(1, 0), Qt::Unchecked, Qt::CheckStateRole));
    // The edit made through the grid is stored before recipientes() moves the cursor through the
    // table.
    janela->Q_Destinatario->Post();
    EXPECT_EQ(recipientes(), QStringLiteral("1:601:financeiro@mercado.com.br;contas@mercado.com.br,0:602:"));
    EXPECT_EQ(grade->data(grade->index(1, 0), Qt::CheckStateRole), Qt::Unchecked);
}

TEST_F(NotifyTest, TemplatesAndAddressesArePickedInTheSharedLookUp)
{
    // The look-up lists its rows (first two columns) and picks the row whose
    // first column is `escolha`, or is cancelled when it is empty.
    QStringList listadas;
    QStringList padroes; // search column and operator the look-up starts with
    // Read by reference in the hook, so each step sets it just before its click.
    QString escolha;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        if (pedido.window != TF_PesquisaGlobal2)
            return ModalResult::Cancel;
        padroes << TF_PesquisaGlobal2->ComboBox1->Text() + QLatin1Char(' ') + TF_PesquisaGlobal2->ComboBox2->Text();
        // This is the look-up's own query, so moving its cursor is how a row gets picked.
        Query &q = *TF_PesquisaGlobal2->Query;
        QStringList linhas;
        for (q.First(); !q.Eof(); q.Next())
            linhas << q.Fields(0).AsString() + QLatin1Char('|') + q.Fields(1).AsString();
        listadas << linhas.join(QLatin1Char(','));
        // The empty loop stops on the wanted row, which must stay current when the hook returns
        // OK. With no match the query is left at its end.
        for (q.First(); !q.Eof() && q.Fields(0).AsString() != escolha; q.Next()) {
        }
        return escolha.isEmpty() ? ModalResult::Cancel : ModalResult::OK;
    });

    janela->gerenciarNotificacoes(1, QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), entidades, 1, true);
    // A line already in the message shows below that the template's text is added after it and
    // doesn't replace it.
    janela->meMensagens->SetText(QStringLiteral("Bom dia."));
    escolha = QStringLiteral("1");
    janela->btnSelecionarAssunto->Click();
    EXPECT_EQ(listadas.takeFirst(), QStringLiteral("1|Boleto <NUMERO_TITULO>")) << "the process's templates only";
    EXPECT_EQ(padroes.takeFirst(), QStringLiteral("Assunto Finalizado"));
    EXPECT_EQ(janela->edtAssunto->Text(), QStringLiteral("Boleto <NUMERO_TITULO>"));
    EXPECT_EQ(janela->meMensagens->Lines(),
              QStringList({QStringLiteral("Bom dia."),
                           QStringLiteral("Prezado(a) <NOME>, segue o boleto do título <NUMERO_TITULO>. "
                                          "Anexos: <LISTA_ANEXO>")}));
    // An empty choice makes the hook cancel the look-up.
    escolha.clear();
    janela->btnSelecionarAssunto->Click();
    EXPECT_EQ(janela->edtAssunto->Text(), QStringLiteral("Boleto <NUMERO_TITULO>")) << "cancel changes nothing";
    EXPECT_EQ(janela->meMensagens->Lines().size(), 2);

    struct Caso {
        const char *nome;
        double processo;
        // Each offered row is written as address|type, with commas between rows, the same form the
        // hook records.
        const char *oferecidos;
        const char *email; // the first row's addresses after picking vendas@
    };
    const Caso casos[] = {
        {"financial process: the other types, an untyped address as personal", 1,
         "vendas@mercado.com.br|Comercial,socio@mercado.com.br|Pessoal",
         "financeiro@mercado.com.br;contas@mercado.com.br;vendas@mercado.com.br"},
        {"other process: every type, into the empty cell", 7,
         "financeiro@mercado.com.br|Financeiro,vendas@mercado.com.br|Comercial,contas@mercado.com.br|Financeiro,"
         "socio@mercado.com.br|Pessoal",
         "vendas@mercado.com.br"},
    };
    for (const Caso &caso : casos) {
        janela->gerenciarNotificacoes(caso.processo, QString(), entidades, 1, true);
        // The button works on the current recipient, so the cursor goes back to 601, the one with
        // addresses.
        janela->Q_Destinatario->First();
        listadas.clear();
        padroes.clear();
        escolha = QStringLiteral("vendas@mercado.com.br");
        janela->btnAdicionarEmail->Click();
        // value(0) gives an empty text if the look-up never opened, so the comparison fails
        // instead of crashing.
        QStringList oferecidos = listadas.value(0).split(QLatin1Char(','));
        // Both lists are sorted, so the order of the offered rows is not part of the check.
        oferecidos.sort();
        QStringList esperados = QString::fromUtf8(caso.oferecidos).split(QLatin1Char(','));
        esperados.sort();
        EXPECT_EQ(oferecidos, esperados) << caso.nome;
        EXPECT_EQ(padroes.value(0), QStringLiteral("Tipo de Email Finalizado")) << caso.nome;
        // For process 1 the cell already holds two addresses and the pick follows after a
        // semicolon. For process 7 the cell was empty, so the pick stands alone with no semicolon
        // before it.
        EXPECT_EQ(janela->Q_Destinatario->FieldByName(QStringLiteral("EMAIL")).AsString(),
                  QString::fromUtf8(caso.email))
            << caso.nome;
        // The added address must already be posted, with no edit left open.
        EXPECT_EQ(janela->Q_Destinatario->State(), DataSetState::Browse) << caso.nome;
    }
}

TEST_F(NotifyTest, AttachmentsAreKeptOncePerFileName)
{
    QList<ModalRequest> avisos;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        avisos << pedido;
        return ModalResult::OK;
    });
    TAnexo anexo{QStringLiteral("boleto.pdf"), dir.filePath(QStringLiteral("boleto.pdf")), QStringLiteral("1 Kb"), 5};
    EXPECT_TRUE(janela->adicionarAnexo(anexo, 0));
    // The file name alone decides: the same name is refused even for another entity, and the first
    // entry keeps its entity 0.
    EXPECT_FALSE(janela->adicionarAnexo(anexo, 9201));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].text, QStringLiteral("ATENÇÃO: O Arquivo \" boleto.pdf\" já foi anexado. Por favor verifique."));
    ASSERT_EQ(janela->listaAnexos.size(), 1);
    EXPECT_EQ(janela->listaAnexos[0]->idEntidade, 0);

    janela->Show();
    ASSERT_EQ(janela->lvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(janela->lvAnexos->topLevelItem(0)->text(1), QStringLiteral("1 Kb"));
    // The remove button acts on the current item, so one is chosen first. The attachment must
    // leave both the list in memory and the view.
    janela->lvAnexos->setCurrentItem(janela->lvAnexos->topLevelItem(0));
    janela->btnRemoverAnexo->Click();
    EXPECT_TRUE(janela->listaAnexos.isEmpty());
    EXPECT_EQ(janela->lvAnexos->topLevelItemCount(), 0);

    // "Anexar Arquivo" lists a picked file with its size.
    QFile escolhido(dir.filePath(QStringLiteral("nota.xml")));
    ASSERT_TRUE(escolhido.open(QIODevice::WriteOnly));
    escolhido.write("<nfe/>");
    escolhido.close();
    {
        // This hook lives only for the inner block and plays the file picker, handing the chosen
        // path back in value.
        ScopedModalHook escolhe([&](ModalRequest &pedido) {
            EXPECT_EQ(pedido.kind, ModalRequest::Kind::OpenFile);
            pedido.value = escolhido.fileName();
            return ModalResult::OK;
        });
        janela->btnAnexarArquivo->Click();
    }
    ASSERT_EQ(janela->listaAnexos.size(), 1);
    EXPECT_EQ(janela->listaAnexos[0]->caminhoArquivo, escolhido.fileName());
    ASSERT_EQ(janela->lvAnexos->topLevelItemCount(), 1);
    EXPECT_EQ(janela->lvAnexos->topLevelItem(0)->text(0), QStringLiteral("nota.xml"));
    // The content <nfe/> written above is six characters long.
    EXPECT_EQ(janela->lvAnexos->topLevelItem(0)->text(1), QStringLiteral("6 bytes"));
    janela->Close();
}

TEST_F(NotifyTest, SendingQueuesOneNotificationPerTickedRecipient)
{
    QFile arquivo(dir.filePath(QStringLiteral("boleto.pdf")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("%PDF");
    arquivo.close();

    janela->gerenciarNotificacoes(1, QStringLiteral("KAVRO_FIN.TITULO_RECEBER"), entidades, 1, true);
    janela->adicionarAnexo(TAnexo{QStringLiteral("boleto.pdf"), arquivo.fileName(), QString(), 0}, 0);
    janela->edtAssunto->SetText(QStringLiteral("Boleto"));
    // The tag is in lower case here but was registered as <NOME>; the queued text below shows that
    // case doesn't matter.
    janela->meMensagens->SetText(QStringLiteral("Prezado <nome>, segue o boleto."));
    janela->Show();

    QStringList mensagens;
    ScopedModalHook hook([&](ModalRequest &pedido) {
        mensagens << pedido.text;
        return ModalResult::Yes;
    });
    // The second recipient has no address: the check stops the send.
    janela->B_Enviar->Click();
    // The confirmation comes first and the address check after it, so even a send that can't go
    // through asks the question.
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Deseja Enviar as Notificações?"),
                                      QStringLiteral("É Necessário informar o Email para a Entidade: 9202 - Padaria Pão Quente!")}));
    EXPECT_TRUE(janela->Visible());
    // The first recipient had addresses, yet nothing was queued for it: one ticked recipient
    // without an address stops the whole send.
    EXPECT_EQ(consultaTexto(db, QStringLiteral("SELECT COUNT(*) FROM kavro.notificacao")), QStringLiteral("0"));

    // Only the first recipient ticked.
    MemTable &t = *janela->Q_Destinatario;
    // The last record is recipient 602, the one without an address. Unticking it takes it out of
    // the address check.
    t.Last();
    t.Edit();
    t.FieldByName(QStringLiteral("SELECIONADO")).SetAsInteger(0);
    t.Post();
    mensagens.clear();
    janela->B_Enviar->Click();
    EXPECT_EQ(mensagens, QStringList({QStringLiteral("Deseja Enviar as Notificações?"),
                                      QStringLiteral("Notificações Geradas com Sucesso!")}));
    // A send that succeeds closes the window; the refused one above left it open.
    EXPECT_FALSE(janela->Visible());
    // Both addresses of 601 go into one notification, not one each. Its key is the entity's id,
    // 9201, and the tag has been replaced by the entity's name.
    EXPECT_EQ(consultaTexto(db, QStringLiteral("SELECT remetente || '|' || destinatario || '|' || mensagem || '|' || "
                                               "chave FROM kavro.notificacao")),
              QStringLiteral("financeiro@quorvane.com.br|financeiro@mercado.com.br;contas@mercado.com.br|"
                             "Prezado Mercado Central, segue o boleto.|9201"));
    // The attachment was added with entity 0 and still goes with the notification for 9201.
    EXPECT_EQ(consultaTexto(db, QStringLiteral("SELECT nome_arquivo FROM kavro.notificacao_anexo")),
              QStringLiteral("boleto.pdf"));

    // Nobody ticked: a warning, nothing sent.
    janela->Show();
    janela->btnDesmarcarTodos->Click();
    mensagens.clear();
    janela->B_Enviar->Click();
    // Message 0 is the confirmation, so the warning is at 1. value() gives an empty text if it is
    // missing.
    EXPECT_EQ(mensagens.value(1),
              QStringLiteral("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique."));
    janela->Close();
}

} // namespace
