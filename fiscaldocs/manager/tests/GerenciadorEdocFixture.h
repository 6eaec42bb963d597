#pragma once

#include "fiscaldocs/manager/U_eDoc.h"

#include "foundation/U_KAVRO.h"
#include "platform/db/Query.h"
#include "platform/ui/RichEdit.h"
#include "testsupport/DataBaseTest.h"
#include "testsupport/StandInGateway.h"

#include <QTextBlock>

#include <memory>

// The document manager window offscreen, with company 1's gateway pointed at
// the stand-in gateway on 127.0.0.1 and the demo rows of
// db/833_edoc_manager_demo.sql: own NF-e 833001, imported note 833002,
// shipping list 1 with 51 notes (833101..833151, the first two authorised).

// Included by one test file per binary: its names are that file's own.
namespace {

const QString Grupo = u"grupo-gerenciador"_qs;

// What a front proxy answers once the gateway acted and it gave up waiting,
// and a connection cut without a reply (StandInGateway::falhaNaProxima).
inline StandInReply Proxy504()
{
    return StandInReply::text(504, "<html><body><h1>504 Gateway Time-out</h1></body></html>", "text/html");
}
inline StandInReply Corte()
{
    return StandInReply::close();
}
const QString Usuario = u"usuario.gerenciador"_qs;
const QString Senha = u"Senha-do-Teste"_qs;

using U_eDoc::TF_eDoc;

class GerenciadorEdocTeste : public testsupport::DataBaseTest
{
protected:
    void SetUp() override
    {
        DataBaseTest::SetUp();
        apontaGateway(gateway.port());
    }
    void TearDown() override
    {
        if (janelaAberta) {
            F_eDoc = nullptr;
            janelaAberta->Free();
        }
        DataBaseTest::TearDown();
    }

    void executa(const QString &sql)
    {
        Query q(*db);
        q.SQL->SetText(sql);
        q.ExecSQL();
    }

    void apontaGateway(quint16 porta)
    {
        executa(u"UPDATE kavro_nfe.parametros SET edoc_host = '127.0.0.1', edoc_porta = %1, edoc_grupo = '%2',"
                " edoc_usuario = '%3', edoc_senha = '%4', edoc_delimitador = '|' WHERE codigo_empresa = 1"_qs
                    .arg(porta)
                    .arg(Grupo, Usuario, Senha));
    }

    TF_eDoc *novaJanela()
    {
        janelaAberta = Form::CreateForm<TF_eDoc>(nullptr);
        F_eDoc = janelaAberta;
        return janelaAberta;
    }

    void listaRomaneio(int romaneio)
    {
        ExcluiClausulaIn(14);
        InsereClausulaIn(14, Variant(romaneio));
    }

    // The ticked notes of the shipping-list grid, in its order.
    static QList<int> marcadas(Query &q)
    {
        QList<int> linhas;
        int linha = 0;
        for (q.First(); !q.Eof(); q.Next(), ++linha)
            if (q.FieldByName(u"sel"_qs).AsString() == u"1"_qs)
                linhas << linha;
        return linhas;
    }

    // The requests whose path ends in `caminho` ("/nfe/envia"), their fields
    // (body and query) by lower-case name.
    QList<QMap<QString, QString>> pedidosGateway(const QByteArray &caminho) const
    {
        QList<QMap<QString, QString>> lista;
        for (const StandInRequest &r : gateway.requests()) {
            if (!r.path.toLower().endsWith(caminho))
                continue;
            QMap<QString, QString> campos;
            for (const auto &[nome, v] : StandInGateway::DecodificaFormulario(r.body + '&' + r.query))
                campos.insert(nome.toLower(), v);
            lista << campos;
        }
        return lista;
    }

    // The log's lines with their colours ("texto|#rrggbb").
    static QStringList linhasDoLog(const RichEdit &log)
    {
        QStringList linhas;
        for (QTextBlock b = log.document()->begin(); b.isValid(); b = b.next())
            linhas << b.text() + u'|'
                          + (b.begin().atEnd() ? u"#000000"_qs : b.begin().fragment().charFormat().foreground().color().name());
        return linhas;
    }

    // The window opened by `entrada` on the documents `ids` of IN-list
    // `chave`, with only `marcados` ticked in `lista` (by `coluna`); `acao`
    // runs while it shows, other windows go to `outraJanela`.
    void abreLista(int chave, const QList<int> &ids, Query *TF_eDoc::*lista, const QString &coluna, const QList<int> &marcados,
                   void (TF_eDoc::*entrada)(), const std::function<void(TF_eDoc &)> &acao,
                   const std::function<ModalResult(Form *)> &outraJanela = {})
    {
        ExcluiClausulaIn(chave);
        for (int id : ids)
            InsereClausulaIn(chave, Variant(id));
        TF_eDoc *w = novaJanela();
        janela = [&](Form *f) {
            if (f != w)
                return outraJanela ? outraJanela(f) : ModalResult::Cancel;
            Query &q = *(w->*lista);
            for (q.First(); !q.Eof(); q.Next()) {
                q.Edit();
                q.FieldByName(u"sel"_qs).SetAsInteger(marcados.contains(q.FieldByName(coluna).AsInteger()));
                q.Post();
            }
            acao(*w);
            return ModalResult::Cancel;
        };
        (w->*entrada)();
        F_eDoc = nullptr;
        janelaAberta->Free();
        janelaAberta = nullptr;
    }

    // A test's answer to a box while a window shows: a window goes to
    // `janela`, the folder asked for is `pasta`, any other box's text joins
    // `textos` and a question is answered `sim`.
    static ModalResult RespostaDoTeste(ModalRequest &r, const std::function<ModalResult(Form *)> &janela, const QString &pasta,
                                       QStringList &textos, ModalResult sim = ModalResult::Yes)
    {
        if (r.kind == ModalRequest::Kind::Window)
            return janela(r.window);
        if (r.kind == ModalRequest::Kind::SelectFolder) {
            r.value = pasta;
            return ModalResult::OK;
        }
        textos << r.text;
        return (r.buttons & mbYes) ? sim : ModalResult::OK;
    }

    StandInGateway gateway{{Grupo, Usuario, Senha}};
    TF_eDoc *janelaAberta = nullptr;
};

// The fixture with the tables of one kind (a `Copia` with `restaura()`,
// made on the test's database) put back after each test.
template <typename Copia>
class GerenciadorComCopiaTeste : public GerenciadorEdocTeste
{
protected:
    void SetUp() override
    {
        GerenciadorEdocTeste::SetUp();
        copia = std::make_unique<Copia>(*db);
    }
    void TearDown() override
    {
        if (janelaAberta) {
            F_eDoc = nullptr;
            janelaAberta->Free();
            janelaAberta = nullptr;
        }
        copia->restaura();
        copia.reset();
        GerenciadorEdocTeste::TearDown();
    }

    std::unique_ptr<Copia> copia;
};

} // namespace
