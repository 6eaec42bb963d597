// The customer window's child registers: collection species and
// instructions, occurrences with their files, debt-clearance certificates
// and attachments.

#include "entities/core/U_Entidade2_Cliente_Anexo.h"
#include "entities/core/U_Entidade2_Cliente_CND.h"
#include "entities/core/U_Entidade2_Cliente_Cobranca.h"
#include "entities/core/U_Entidade2_Cliente_Ocorrencias.h"

#include "foundation/reports/U_KAVRO_Arquivos.h"

#include "platform/ui/DBGrid.h"

#include "entities/core/tests/ClienteFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Tests the registers inside the customer window. detalhe opens a customer and hands over its
// window; janelaFilha answers the windows opened from there. Messages, errors and desktop calls
// gather in lists, which a test clears before a step so that the comparison covers that step
// alone. The customer window is left with Cancel, yet the checks after it find the registers' rows
// in the tables, because these are written at once.
class ClienteCadastrosTest : public ClienteTest
{
protected:
    void TearDown() override
    {
        ClienteTest::TearDown();
        // The registers write at once (committed): what a test stored goes.
        testsupport::execAdmin(
            "DELETE FROM kavro_fin.especie_cobranca_cliente WHERE id_especie_cobranca_cliente NOT IN (7211, 7212);"
            "DELETE FROM kavro_fin.instrucao_cliente WHERE id_instrucao_cliente <> 7211;"
            "DELETE FROM kavro_fin.ocorrencia_cliente WHERE sequencial_ocorrencia_cliente NOT BETWEEN 7211 AND 7213;"
            "UPDATE kavro_fin.ocorrencia_cliente SET nome_arquivo = 'serasa.txt' WHERE sequencial_ocorrencia_cliente = 7212;"
            "DELETE FROM kavro_fin.cliente_cnd WHERE id_cliente_cnd <> 7211;"
            "UPDATE kavro_fin.cliente_cnd SET numero = 'CND-2025-0001', protocolo = 'PROT-88001' WHERE id_cliente_cnd = 7211;"
            "DELETE FROM kavro_fin.anexo_cliente WHERE id_anexo <> 7211;");
    }
    template <class Parte>
    static Parte *parte(TF_Entidade2_Cliente *c)
    {
        // The register is found by its type among the children of the window; the result is null
        // when there is none.
        return c->findChild<Parte *>();
    }
    // A file of the test's folder with the content.
    QString arquivo(const char *nome, const QByteArray &conteudo)
    {
        // The temporary folder is removed together with the fixture, so the files last as long as
        // the test.
        const QString caminho = pasta.filePath(QLatin1String(nome));
        // The file is closed when f goes out of scope, so the caller gets the path of a completely
        // written file.
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    }
    // The file the desktop was asked to open last, read back.
    QByteArray aberto() const
    {
        // Nothing opened gives an empty array, while a path that cannot be read gives a marker
        // text, so a failed comparison tells the two apart.
        if (desktop.isEmpty())
            return {};
        // Each entry is the whole command: "xdg-open /tmp/a.pdf" leaves the path "/tmp/a.pdf".
        QFile f(desktop.last().mid(QStringLiteral("xdg-open ").size()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não existe>");
    }

    // desktop below is a reference into this member. Members are initialised in the order of their
    // declaration, so this one must stay first.
    DesktopGravado gravado;
    QStringList &desktop = gravado.Chamadas;
    QTemporaryDir pasta;
};

// The list starts with two species and ends with three: of the three tries in the table of cases
// only the last is stored, and the unknown code is cancelled.
TEST_F(ClienteCadastrosTest, SpeciesDefaultRulesAndTheInstructionComplement)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        CobrancaCliente *cob = parte<CobrancaCliente>(c);
        EXPECT_EQ(cob->Q_Especie_Cobranca->RecordCount(), 2);
        // Each case adds a species through the record window.
        struct Caso {
            // The code of the species, and 1 when it is to be the customer's default.
            int especie;
            int padrao;
            const char *mensagem; // the refusal, or none
        } casos[] = {
            {7213, 1, "A Espécie de cobrança 7213 - CHEQUE PRÉ CLIENTES, não possui permissão para ser utilizada como padrão! "
                      "Por favor, verifique!"},
            {7214, 1, "ATENÇÃO: É permitido informar apenas 1 (uma) Espécie de Cobrança como padrão! Por favor verifique."},
            {7213, 0, nullptr},
        };
        // 7213 is refused as default by its own rule. 7214 is refused because the customer already
        // has a default, 7211. 7213 without the default flag goes in.
        for (const Caso &k : casos) {
            mensagens.clear();
            janelaFilha = [&](Form *f) {
                auto *item = dynamic_cast<TF_Entidade2_Cliente_Detalhe_Especie_Cobranca *>(f);
                EXPECT_TRUE(item);
                if (!item)
                    return ModalResult::Cancel;
                item->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(k.especie);
                // Setting the field in the dataset does not leave the edit, so its exit method is
                // called by hand; it fetches the description and the type of the species.
                item->DBEdit3Exit(item->DBEdit3);
                item->MainTable->FieldByName(QStringLiteral("PADRAO")).SetAsInteger(k.padrao);
                // A refused save may end in Abort after its message. It is caught here so that the
                // callback can still close the window and the next case can run.
                try {
                    item->Grava();
                } catch (const Abort &) {
                }
                return ModalResult::OK;
            };
            cob->SpeedButton11->Click();
            if (k.mensagem) {
                EXPECT_EQ(mensagens, QStringList{QString::fromUtf8(k.mensagem)}) << k.especie;
            } else {
                EXPECT_TRUE(mensagens.isEmpty()) << mensagens.join(u'|').toStdString();
            }
        }
        EXPECT_EQ(cob->Q_Especie_Cobranca->RecordCount(), 3);
        // A species code that does not exist: no description, no type.
        janelaFilha = [&](Form *f) {
            auto *item = dynamic_cast<TF_Entidade2_Cliente_Detalhe_Especie_Cobranca *>(f);
            item->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(7299);
            item->DBEdit3Exit(item->DBEdit3);
            EXPECT_EQ(item->MainTable->FieldByName(QStringLiteral("DESCRICAO_ESPECIE_COBRANCA")).AsString(), "");
            EXPECT_EQ(item->MainTable->FieldByName(QStringLiteral("TIPO_COBRANCA")).AsString(), "");
            // A registered code in the same window brings a type again, so the empty texts above
            // come from the unknown code and not from a look-up that never ran.
            item->MainTable->FieldByName(QStringLiteral("ID_ESPECIE_COBRANCA")).SetAsInteger(7212);
            item->DBEdit3Exit(item->DBEdit3);
            EXPECT_EQ(item->MainTable->FieldByName(QStringLiteral("TIPO_COBRANCA")).AsString(), "Carteira");
            return ModalResult::Cancel;
        };
        cob->SpeedButton11->Click();
        EXPECT_EQ(cob->Q_Especie_Cobranca->RecordCount(), 3);

        // An instruction of complement type 'V' takes no complement; another one does.
        bool complementoV = true, complementoN = false;
        janelaFilha = [&](Form *f) {
            auto *item = dynamic_cast<TF_Entidade2_Cliente_Itens_Instrucao_Cobranca *>(f);
            EXPECT_TRUE(item);
            if (!item)
                return ModalResult::Cancel;
            item->MainTable->FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).SetAsInteger(7211);
            item->DBEdit3Exit(item->DBEdit3);
            complementoV = item->DBEdit5->isEnabled();
            item->MainTable->FieldByName(QStringLiteral("CODIGO_INSTRUCAO_COBRANCA")).SetAsInteger(7212);
            item->DBEdit3Exit(item->DBEdit3);
            complementoN = item->DBEdit5->isEnabled();
            item->MainTable->FieldByName(QStringLiteral("COMPLEMENTO")).SetAsString(QStringLiteral("2%"));
            item->Grava();
            return ModalResult::OK;
        };
        cob->SpeedButton7->Click();
        // The two flags started with the opposite values, so both checks fail if the window was
        // never opened.
        EXPECT_FALSE(complementoV);
        EXPECT_TRUE(complementoN);
        EXPECT_EQ(cob->Q_Instrucao_Cliente->RecordCount(), 2);
        // The callback holds references to local variables of this block and must not outlive
        // them.
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    // The ids are sorted inside string_agg, which gives the text a fixed order. 7211 is still the
    // one default after the refused tries.
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(id_especie_cobranca || ':' || padrao, ',' ORDER BY id_especie_cobranca) "
                                   "FROM kavro_fin.especie_cobranca_cliente WHERE codigo_cliente = 7201")),
              "7211:1,7212:0,7213:0");
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.instrucao_cliente WHERE codigo_cliente = 7201 "
                                   "AND codigo_instrucao_cobranca = 7212 AND complemento = '2%'")),
              "1");
}

// The same buttons are used for both kinds of occurrence; the current row of the list decides. A
// Sefaz occurrence opens with its date, history and type locked and refuses deletion, an ordinary
// one opens for editing.
TEST_F(ClienteCadastrosTest, ATaxpayerRegistryOccurrenceIsReadOnlyAndStays)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        OcorrenciasCliente *o = parte<OcorrenciasCliente>(c);
        EXPECT_EQ(o->Q_Ocorrencia->RecordCount(), 3);
        struct Caso {
            int sequencial;
            bool editavel;
        } casos[] = {{7211, false}, {7213, true}};
        for (const Caso &k : casos) {
            EXPECT_TRUE(o->Q_Ocorrencia->Locate(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"), k.sequencial));
            janelaFilha = [&](Form *f) {
                auto *d = dynamic_cast<TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia *>(f);
                EXPECT_TRUE(d);
                if (d) {
                    // isReadOnly is the opposite of editavel, while isEnabled below goes the same
                    // way as it.
                    EXPECT_EQ(d->dedtData->isReadOnly(), !k.editavel) << k.sequencial;
                    EXPECT_EQ(d->memHistorico->isReadOnly(), !k.editavel);
                    EXPECT_EQ(d->rgTipoOcorrencia->isEnabled(), k.editavel);
                }
                return ModalResult::Cancel;
            };
            o->SpeedButton15->Click();
        }
        EXPECT_TRUE(o->Q_Ocorrencia->Locate(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"), 7211));
        mensagens.clear();
        o->SpeedButton16->Click();
        EXPECT_EQ(mensagens, QStringList{u"Operação não Permitida! Não é possivel excluir uma ocorrência do Tipo Ocorrência Sefaz."_qs});
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    // Counted in the table, since the list alone would not show whether the row was really kept.
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM kavro_fin.ocorrencia_cliente WHERE sequencial_ocorrencia_cliente = 7211")),
              "1");
}

// A file goes in through the record window, is stored with its name and comes out again through
// the list's button, which writes it to disk and hands the path to the desktop. aberto reads that
// file back, so the comparison covers the whole way.
TEST_F(ClienteCadastrosTest, OccurrenceFilesGoInAsBytesAndTextAndComeBackAsStored)
{
    // The length is given because the content holds a zero byte, where a plain C string would end.
    // It is 8 bytes of "%PDF-1.4", 3 escaped bytes and 9 of " binário", whose á takes two bytes in
    // UTF-8: 20 in all, the length also checked in the table at the end.
    QByteArray binario("%PDF-1.4\0\x01\xff binário", 20);
    // The answer of the next file dialog: the path that btnArquivoClick will take.
    arquivos = {arquivo("relatorio.pdf", binario)};
    int sequencial = 0;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        OcorrenciasCliente *o = parte<OcorrenciasCliente>(c);
        janelaFilha = [&](Form *f) {
            auto *d = dynamic_cast<TF_Entidade2_Cliente_Detalhe_Historico_Ocorrencia *>(f);
            EXPECT_TRUE(d);
            if (!d)
                return ModalResult::Cancel;
            f->Show();
            // A new occurrence proposes the type 'O'. It is changed to 'P', which the list then
            // describes as "SPC".
            EXPECT_EQ(d->MainTable->FieldByName(QStringLiteral("TIPO_CONSULTA")).AsString(), "O");
            d->MainTable->FieldByName(QStringLiteral("HISTORICO")).SetAsString(QStringLiteral("Consulta SPC"));
            d->MainTable->FieldByName(QStringLiteral("TIPO_CONSULTA")).SetAsString(QStringLiteral("P"));
            d->btnArquivoClick();
            // With one file taken the button goes off, so no second one can be picked in this
            // window.
            EXPECT_FALSE(d->btnArquivo->isEnabled());
            d->B_GravaClick(d->B_Grava);
            return ModalResult::OK;
        };
        o->SpeedButton14->Click();
        janelaFilha = {};
        // The list stands on the new row after the save. Its key is kept for the statement that
        // runs once the window is closed.
        sequencial = o->Q_Ocorrencia->FieldByName(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE")).AsInteger();
        EXPECT_EQ(o->Q_Ocorrencia->FieldByName(QStringLiteral("DESC_TIPO_CONSULTA")).AsString(), "SPC");
        // Bytes: the file as it went in.
        o->btnArquivoClick();
        EXPECT_EQ(aberto(), binario);
        EXPECT_TRUE(desktop.last().endsWith(u"/relatorio.pdf"_qs));
        // Text only (the taxpayer registry's reply), and both (the bytes win).
        const std::pair<int, QByteArray> guardados[] = {{7211, "<retConsCad><cStat>111</cStat></retConsCad>"},
                                                        {7212, "SERASA: NADA CONSTA"}};
        for (const auto &[seq, conteudo] : guardados) {
            EXPECT_TRUE(o->Q_Ocorrencia->Locate(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"), seq));
            o->btnArquivoClick();
            EXPECT_EQ(aberto(), conteudo) << seq;
        }
        // None: the information only.
        EXPECT_TRUE(o->Q_Ocorrencia->Locate(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"), 7213));
        mensagens.clear();
        // desktop still holds the files opened above and must be empty for the check that nothing
        // is opened now.
        desktop.clear();
        o->btnArquivoClick();
        EXPECT_EQ(mensagens, QStringList{u"Não há aquivo em anexo! Verifique."_qs});
        EXPECT_TRUE(desktop.isEmpty());
        return ModalResult::Cancel;
    });
    // The parts are name, length of the bytes, text column and history. The third part is empty
    // but not NULL: in PostgreSQL a NULL joined with || would make the whole text NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome_arquivo || '|' || length(arquivo_ocorrencia) || '|' || arquivo || '|' || historico "
                                   "FROM kavro_fin.ocorrencia_cliente WHERE sequencial_ocorrencia_cliente = %1")
                        .arg(sequencial)),
              "relatorio.pdf|20||Consulta SPC");
}

// A stored name may carry folders, written with either slash. Only its last part names the file:
// "../../x.sh" becomes x.sh in the private folder. The file is written there, but opening it ends
// in one error and the desktop gets no call.
TEST_F(ClienteCadastrosTest, HostileStoredFileNamesStayInThePrivateFolderAndNeverRun)
{
    const QString privada = RetornaDiretorioPrivado();
    const std::pair<const char *, const char *> nomes[] = {{"../../x.sh", "x.sh"}, {"a\\b\\run.desktop", "run.desktop"}};
    for (const auto &[nome, base] : nomes) {
        // Row 7212 is used because it holds a content to write out; TearDown gives it back its
        // name serasa.txt.
        testsupport::execAdmin(QStringLiteral("UPDATE kavro_fin.ocorrencia_cliente SET nome_arquivo = '%1' "
                                              "WHERE sequencial_ocorrencia_cliente = 7212")
                                   .arg(QString::fromLatin1(nome))
                                   .toStdString());
        detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
            OcorrenciasCliente *o = parte<OcorrenciasCliente>(c);
            EXPECT_TRUE(o->Q_Ocorrencia->Locate(QStringLiteral("SEQUENCIAL_OCORRENCIA_CLIENTE"), 7212));
            o->btnArquivo->Click();
            EXPECT_EQ(erros.size(), 1) << nome;
            // Cleared so that the next name starts from zero and its single error can be counted
            // again.
            erros.clear();
            return ModalResult::Cancel;
        });
        EXPECT_TRUE(desktop.isEmpty()) << desktop.join(u'|').toStdString();
        EXPECT_TRUE(QFile::exists(privada + QLatin1String(base))) << base;
        // The private folder is not the fixture's temporary one, so the file is removed by hand.
        QFile::remove(privada + QLatin1String(base));
    }
    // cleanPath resolves the two steps up: from /a/b/c/ the name would lead to /a/x.sh. Nothing
    // may have been written there.
    EXPECT_FALSE(QFile::exists(QDir::cleanPath(privada + QStringLiteral("../../x.sh"))));
}

// Two windows in turn: a new certificate, whose validity date is proposed and required, and a
// change that meets a newer version of the row.
TEST_F(ClienteCadastrosTest, CertificatesProposeThirtyDaysAndLeaveAnotherUsersChangeAlone)
{
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        ListaCND *cnd = c->findChild<ListaCND *>();
        EXPECT_EQ(cnd->qryCND->RecordCount(), 1);
        QString proposta;
        janelaFilha = [&](Form *f) {
            auto *d = dynamic_cast<TF_Entidade2_Cliente_CND *>(f);
            EXPECT_TRUE(d);
            if (!d)
                return ModalResult::Cancel;
            // Read before the test touches the field, so this is the window's own proposal.
            proposta = d->MainTable->FieldByName(QStringLiteral("DATA_VALIDADE")).AsDateTime().toQDate().toString(Qt::ISODate);
            d->MainTable->FieldByName(QStringLiteral("NUMERO")).SetAsString(QStringLiteral("CND-2026-0002"));
            d->MainTable->FieldByName(QStringLiteral("PROTOCOLO")).SetAsString(QStringLiteral("PROT-2"));
            // An emptied date is refused with a message. The same window then takes a date and
            // saves, so the refusal leaves the record open for correction.
            d->MainTable->FieldByName(QStringLiteral("DATA_VALIDADE")).Clear();
            mensagens.clear();
            try {
                d->Grava();
            } catch (const Abort &) {
            }
            EXPECT_EQ(mensagens, QStringList{u"ATENÇÃO! É necessário informar a Data de Validade, por favor verifique."_qs});
            d->MainTable->FieldByName(QStringLiteral("DATA_VALIDADE")).SetAsDateTime(DateTime::fromDate(2027, 3, 1));
            d->Grava();
            return ModalResult::OK;
        };
        cnd->btnIncluirCND->Click();
        // The expected day comes from the database's calendar, today plus 30 days: 10 January
        // would give 9 February.
        EXPECT_EQ(proposta, valor(QStringLiteral("SELECT to_char(current_date + 30, 'YYYY-MM-DD')")));

        // Another user changes the demo certificate while this one edits it.
        EXPECT_TRUE(cnd->qryCND->Locate(QStringLiteral("ID_CLIENTE_CND"), 7211));
        janelaFilha = [&](Form *f) {
            auto *d = dynamic_cast<TF_Entidade2_Cliente_CND *>(f);
            // The row changes after the window has read it, so the protocol in the table no longer
            // equals the one read. The save must end in an error and not write its number.
            testsupport::execAdmin("UPDATE kavro_fin.cliente_cnd SET protocolo = 'OUTRO USUÁRIO' WHERE id_cliente_cnd = 7211");
            d->MainTable->FieldByName(QStringLiteral("NUMERO")).SetAsString(QStringLiteral("SOBRESCRITO"));
            d->B_GravaClick(d->B_Grava);
            return ModalResult::OK;
        };
        cnd->btnAlterarCND->Click();
        EXPECT_EQ(erros.size(), 1);
        erros.clear();
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    // The old number beside the other user's protocol shows that nothing of the refused save
    // reached the row.
    EXPECT_EQ(valor(QStringLiteral("SELECT numero || '|' || protocolo FROM kavro_fin.cliente_cnd WHERE id_cliente_cnd = 7211")),
              u"CND-2025-0001|OUTRO USUÁRIO"_qs);
    EXPECT_EQ(valor(QStringLiteral("SELECT protocolo || '|' || data_validade FROM kavro_fin.cliente_cnd "
                                   "WHERE codigo_cliente = 7201 AND numero = 'CND-2026-0002'")),
              "PROT-2|2027-03-01");
}

// Four choices in one run: a first file, a second one that replaces it, a dialog without an answer
// that changes nothing, and the opening of what was stored.
TEST_F(ClienteCadastrosTest, ASecondFileReplacesTheFirstAndACancelledDialogKeepsIt)
{
    int id = 0;
    detalhe(Matriz, [&](TF_Entidade2_Cliente *c) {
        janelaFilha = [&](Form *f) {
            // The callback serves two windows. The list comes first; its B_Novo opens the record
            // window, which enters the callback again, nested, and takes the part below.
            if (auto *lista = dynamic_cast<TF_Entidade2_Cliente_Anexo *>(f)) {
                f->Show();
                EXPECT_EQ(lista->Q_Anexo->RecordCount(), 1);
                EXPECT_TRUE(lista->B_Novo->isEnabled());
                // When Click returns, the nested call has set id and saved the row, so the list
                // can be searched for it.
                lista->B_Novo->Click();
                // "&Abrir" of the new row: the second file.
                EXPECT_TRUE(lista->Q_Anexo->Locate(QStringLiteral("ID_ANEXO"), id));
                lista->B_AbrirClick(lista->B_Abrir);
                return ModalResult::OK;
            }
            auto *d = dynamic_cast<TF_Entidade2_Cliente_Anexo_Detalhe *>(f);
            EXPECT_TRUE(d);
            if (!d)
                return ModalResult::Cancel;
            id = d->MainTable->FieldByName(QStringLiteral("ID_ANEXO")).AsInteger();
            d->MainTable->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(QStringLiteral("Contrato assinado"));
            arquivos = {arquivo("primeiro.txt", "PRIMEIRO")};
            d->btnAnexarArquivoClick(nullptr);
            arquivos = {arquivo("segundo.txt", "SEGUNDO")};
            d->btnAnexarArquivoClick(nullptr);
            // An empty list of files stands for a cancelled dialog; the name of the second file
            // must stay.
            arquivos = {};
            d->btnAnexarArquivoClick(nullptr);
            EXPECT_EQ(d->MainTable->FieldByName(QStringLiteral("NOME_ANEXO")).AsString(), "segundo.txt");
            d->B_GravaClick(d->B_Grava);
            return ModalResult::OK;
        };
        parte<QObject>(c); // the customer window is open
        c->findChild<SpeedButton *>(QStringLiteral("SpeedButton20"))->Click();
        janelaFilha = {};
        return ModalResult::Cancel;
    });
    // An id of 0 means that the record window was never reached. The statement below needs a real
    // key, so the test stops here and prints the dialogs and errors seen.
    ASSERT_GT(id, 0) << dialogos.join(u'|').toStdString() << erros.join(u'|').toStdString();
    // convert_from turns the stored bytes into text, which shows that the content was replaced
    // together with the name.
    EXPECT_EQ(valor(QStringLiteral("SELECT nome_anexo || '|' || convert_from(anexo, 'UTF8') || '|' || observacao "
                                   "FROM kavro_fin.anexo_cliente WHERE id_anexo = %1")
                        .arg(id)),
              "segundo.txt|SEGUNDO|Contrato assinado");
    // The list opened the new row before it was closed; the file handed to the desktop must hold
    // the second content.
    EXPECT_EQ(aberto(), "SEGUNDO");
}

} // namespace
