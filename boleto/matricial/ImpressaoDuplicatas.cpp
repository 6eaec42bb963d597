/*
 * Prints two duplicata forms for the billing window and marks the printed titles as issued. The
 * Gallowmark form gathers all titles in one text file and sends its bytes as a single job, so its
 * marks stand or fall together. The Dorlevita form opens, confirms and sends one document per
 * title, so each title has its own outcome. Both take queries and printer from the window, leave
 * the amount in words in its fields, and complete a record with "@" values before the layout reads
 * it.
 */
#include "boleto/matricial/ImpressaoDuplicatas.h"

#include "boleto/matricial/BaseMatricial.h"
#include "foundation/MensagensPeloHospedeiro.h"
#include "foundation/Rotinas.h"
#include "host_api/TF_Faturamento.h"
#include "platform/db/Query.h"
#include "platform/matrix/MatrixPrinter.h"
#include "platform/types/Exception.h"
#include "platform/types/Format.h"
#include "platform/types/TextFile.h"
#include "platform/ui/Dialogs.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// --- Statements ----------------------------------------------------------------------

constexpr const char *FiltroGallowmark[] = {
    "and nf.sequencial_nota_saida in ( SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 0) ",
    "order by nf.nota_saida",
};

// Picks the titles listed under key 2 that have no settlement date. The due date is the original
// one when the configuration says 'O', otherwise the current one. In the payment place each piece
// is joined to its prefix with ||, which gives null when the column is null, and CONCAT_WS skips
// nulls, so a missing postcode takes its " - CEP." along. The left joins keep titles without a
// collection type, representative or bank.
constexpr const char *SqlTitulosDorlevita = R"(
SELECT tr.sequencial_titulo_receber, tr.numero_titulo, tr.data_emissao,
       CASE WHEN (SELECT cfg.impressao_vencimento_fat FROM KAVRO.CONFIG_KAVRO cfg LIMIT 1) = 'O'
            THEN tr.data_vencimento_original ELSE tr.data_vencimento END               AS data_vencimento,
       tr.valor                                                                AS valor,
       tr.desconto, tr.data_desconto, ec.descricao                                    AS descricao_especie_cobranca,
       c.razao_social,
       c.endereco || CASE WHEN c.numero IS NOT NULL THEN ', ' || c.numero ELSE '' END AS endereco,
       c.cep, c.cgc, c.tipo_pessoa, c.inscricao_estadual,
       CONCAT_WS('', c.endereco_cobranca || COALESCE(', ' || c.numero_cobranca, ''),
                 ' - CEP.' || c.cep_cobranca, ' - ' || c.cidade_cobranca, '-' || c.uf_cobranca) AS praca_pagamento,
       COALESCE(NULLIF(c.bairro_cobranca, ''), NULLIF(c.bairro, ''), ' - ')           AS bairro_cobranca,
       c.cidade                                                                       AS descricao,
       c.uf,
       CASE WHEN rp.codigo_representante IS NULL THEN ''
            ELSE rp.codigo_representante || ' - ' || rp.nome END                    AS representante,
       CASE WHEN b.codigo_banco IS NULL THEN '' ELSE b.codigo_banco || ' - ' || b.nome END AS banco,
       tr.abatimento,
       (SELECT TO_CHAR(nf.data_saida, 'DD')
          FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
          JOIN KAVRO_MAT.NOTA_SAIDA nf ON nf.sequencial_nota_saida = rel.sequencial_nota_saida
         WHERE rel.sequencial_titulo_receber = tr.sequencial_titulo_receber
         ORDER BY rel.id_relacionamento_titulo_receber LIMIT 1)                       AS nota_dia_saida
  FROM KAVRO_FIN.TITULO_RECEBER tr
  JOIN KAVRO_FIN.CLIENTE c ON c.codigo_cliente = tr.codigo_cliente
  LEFT JOIN KAVRO_FIN.ESPECIE_COBRANCA ec ON ec.id_especie_cobranca = tr.id_especie_cobranca
  LEFT JOIN KAVRO_VEN.REPRESENTANTE rp ON rp.codigo_representante = tr.codigo_representante
  LEFT JOIN KAVRO_FIN.BANCO b ON b.codigo_banco = tr.codigo_banco
 WHERE tr.sequencial_titulo_receber IN (SELECT NUMERO FROM KAVRO.CLAUSULA_IN WHERE CHAVE = 2)
   AND tr.data_baixa IS NULL
 ORDER BY tr.sequencial_titulo_receber)";

constexpr const char *SqlObservacoesDorlevita = R"(
SELECT id_titulo_receber_observacao, sequencial_titulo_receber, observacao1, observacao2, observacao3, observacao4
  FROM KAVRO_FIN.TITULO_RECEBER_OBSERVACAO
 WHERE sequencial_titulo_receber = :sequencial_titulo_receber
 ORDER BY id_titulo_receber_observacao)";

// Reaches the producer through the point-of-sale record behind the title; a title that did not
// come from such a sale gives no row.
constexpr const char *SqlProdutor = R"(
SELECT pr.inscricao_produtor, pr.endereco, pr.cidade, pr.cep, pr.uf
  FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
  JOIN KAVRO_FIN.VENDA_PDV v ON v.id_venda_pdv = rel.id_venda_pdv
  JOIN KAVRO_COOP.PROPRIEDADE_RURAL pr ON pr.id_propriedade_rural = v.id_propriedade_rural
 WHERE rel.sequencial_titulo_receber = :p_sequencial_titulo_receber)";

// An instruction that changes the amount while an item of the title's sales
// order has a contractual discount.
constexpr const char *SqlAcordoComercial = R"(
SELECT COUNT(*) AS quantidade
  FROM KAVRO_FIN.INSTRUCAO_TITULO it
  JOIN KAVRO_FIN.INSTRUCAO_COBRANCA ic ON ic.codigo_instrucao_cobranca = it.codigo_instrucao_cobranca
 WHERE it.sequencial_titulo_receber = :sequencial_titulo_receber
   AND ic.campo_modificacao = 'A'
   AND EXISTS (SELECT 1
                 FROM KAVRO_FIN.RELACIONAMENTO_TITULO_RECEBER rel
                 JOIN KAVRO_VEN.ITEM_PEDIDO ip ON ip.numero_pedido = rel.numero_pedido
                WHERE rel.sequencial_titulo_receber = it.sequencial_titulo_receber
                  AND ip.desconto_contratual > 0))";

// The test on 'G' limits the change to titles in that state, so printing again a title already at
// 'I' updates nothing and raises no error.
constexpr const char *SqlMarcaDuplicata[] = {
    "UPDATE kavro_fin.titulo_receber tr",
    "   SET situacao_duplicata = 'I'",
    " WHERE tr.sequencial_titulo_receber = :sequencial_titulo_receber",
    "   AND tr.situacao_duplicata = 'G'",
};

// Here %S is plain text for a string replacement, not a format code.
const QString CondicoesModelo = QStringLiteral("APOS VCTO COBRAR COMIS.DE PERMANEN.DE %S AO MES");

// --- Helpers -------------------------------------------------------------------------------

void MarcaDuplicatas(Database &base, const QStringList &sequenciais)
{
    Query q(base);
    for (const char *linha : SqlMarcaDuplicata)
        q.SQL->Add(QString::fromLatin1(linha));
    for (const QString &s : sequenciais) {
        // The statement is prepared once above and run again for each title, so only the key has
        // to be set here.
        q.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(s.toDouble());
        q.ExecSQL();
    }
}

// The amount in words of the window's component, upper-cased by the ASCII
// rule, cut in pieces of `tamanho` characters into the window's fields.
void PalavrasNaJanela(TF_Faturamento &janela, const QString &palavras, int tamanho)
{
    janela.TextoExtenso = palavras;
    // With a size of 43 the fields take characters 0 to 42, 43 to 85 and 86 to 128. A short text
    // leaves the later fields empty, and anything past the third piece stays only in TextoExtenso.
    janela.Extenso1 = palavras.mid(0, tamanho);
    janela.Extenso2 = palavras.mid(tamanho, tamanho);
    janela.Extenso3 = palavras.mid(2 * tamanho, tamanho);
}

QString Digitos(const QString &texto, int tamanho)
{
    const QString d = ExtraiNumeros(texto);
    // Text without a single digit is refused, and the message quotes the text as it was received.
    if (d.isEmpty())
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    QString sem = d;
    // Leading zeros go first so that a number stored too wide fits again: "045678901000123" for 14
    // places becomes "45678901000123". The last digit is kept, so "000" becomes "0" and is then
    // filled with zeros.
    while (sem.size() > 1 && sem.startsWith(u'0'))
        sem.remove(0, 1);
    return sem.rightJustified(tamanho, u'0');
}

// dd/mm/yyyy pieces of a date as the database writes it (yyyy-mm-dd ...).
struct DataTexto {
    QString dia, ano;
    int mes = 0;
};
DataTexto LeData(const QString &texto)
{
    // Works by position: "2024-05-10" gives day "10", year "2024" and month 5, and a time after
    // the date is ignored. An empty text gives empty parts and month 0.
    return {texto.mid(8, 2), texto.left(4), texto.mid(5, 2).toInt()};
}

void AbreDuplicatas(TQueryHospedeiro &q, const QString &base)
{
    // The query is closed before its text is changed. The filter added below begins with "and", so
    // the base statement must already end inside a WHERE clause.
    q.Close();
    QString sql = base;
    for (const char *linha : FiltroGallowmark)
        sql += u'\n' + QString::fromLatin1(linha);
    q.SetSQL(sql);
    q.Open();
    q.First();
}

} // namespace

QString MaiusculasAscii(const QString &texto)
{
    QString t = texto;
    // Only a to z are moved, by the fixed distance of 32 between the two ASCII cases; accented
    // letters stay as they are, so "ação" becomes "AçãO".
    for (QChar &c : t)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    return t;
}

QString FormataCNPJ(const QString &texto)
{
    // Always at least 14 digits here, so the cuts below find their places: "11222333000181" gives
    // "11.222.333/0001-81".
    const QString d = Digitos(texto, 14);
    return QStringLiteral("%1.%2.%3/%4-%5").arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

QString FormataCPF(const QString &texto)
{
    // A number that lost its leading zero is restored first: "1234567890" becomes "01234567890"
    // and prints as "012.345.678-90".
    const QString d = Digitos(texto, 11);
    return QStringLiteral("%1.%2.%3-%4").arg(d.mid(0, 3), d.mid(3, 3), d.mid(6, 3), d.mid(9, 2));
}

// --- Gallowmark -------------------------------------------------------------------------

void ImprimeDuplicataGallowmark(TF_Faturamento &janela)
{
    TQueryHospedeiro &q = janela.Q_Duplicata();
    AbreDuplicatas(q, janela.SQLBaseDuplicata());
    // The second statement is tried only when the first finds nothing and the window has packing
    // lists; it replaces the result in the same query, so the loop below does not care which one
    // ran.
    if (q.Eof() && janela.QuantidadeRomaneio() > 0)
        AbreDuplicatas(q, janela.SQLDuplicataAlternativa());

    QTemporaryDir pasta; // private (0700), removed with the file
    if (!pasta.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária das duplicatas: %1").arg(pasta.errorString()));
    const QString arquivo = pasta.filePath(QStringLiteral("Dup.txt"));
    QStringList impressas;
    {
        // The block ends the writer's life before the file is opened for reading, so that its
        // whole content is on disk by then.
        TextFileWriter dup(arquivo);
        for (; !q.Eof(); q.Next()) {
            RegistroMatricial r = q.Registro();
            const QString palavras = MaiusculasAscii(janela.ValorPorExtenso(NumeroCampo(r, QStringLiteral("valor"))));
            // Also fills the window's three fields, and the record takes its pieces from them.
            // After the loop the window holds the words of the last title.
            PalavrasNaJanela(janela, palavras, 90);
            r.set(QStringLiteral("@EXTENSO1"), janela.Extenso1);
            r.set(QStringLiteral("@EXTENSO2"), janela.Extenso2);
            r.set(QStringLiteral("@EXTENSO3"), janela.Extenso3);
            r.set(QStringLiteral("@DESCRICAO"), r.texto(QStringLiteral("descricao")).trimmed());
            for (const QString &linha : LinhasTexto(LeiauteDuplicataGallowmark, r, 36))
                dup.writeLine(linha);
            // Collected in step with the lines written, so the marking covers the titles that are
            // in the file and no others.
            impressas << r.texto(QStringLiteral("sequencial_titulo_receber"));
        }
        dup.writeLine(QStringLiteral("\x1b\x12")); // ESC DC2: condensed off
        dup.close();
    }
    QFile lido(arquivo);
    // Opened without text mode, so line ends and printer control codes reach the printer
    // unchanged.
    if (!lido.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Não foi possível ler %1: %2").arg(arquivo, lido.errorString()));
    // The file is read before the transaction begins, so a reading failure leaves the titles
    // unmarked.
    const QByteArray bytes = lido.readAll();
    MarcaAoImprimir([&](Database &base) { MarcaDuplicatas(base, impressas); },
                    [&] { janela.Impressora().sendRaw(bytes, QStringLiteral("Dup")); },
                    QStringLiteral("Nenhuma duplicata foi marcada como emitida."));
}

// --- Dorlevita ----------------------------------------------------------------------------

namespace {

void PerguntaCondicoesEspeciais(TF_Faturamento &janela)
{
    // The answer is kept in the window, so later runs with the same window reuse it without
    // asking.
    if (janela.CondicoesEspeciaisPerguntadas)
        return;
    const QString resposta = Dialogs::InputBox(QStringLiteral("Condições Especiais"), QString(), QStringLiteral("5,00%"));
    // The default answer gives "APOS VCTO COBRAR COMIS.DE PERMANEN.DE 5,00% AO MES"; a blank
    // answer leaves the line empty. The replacement works on a copy because it changes the string
    // in place and the model is constant.
    janela.CondicoesEspeciais = resposta.trimmed().isEmpty() ? QString() : QString(CondicoesModelo).replace(QStringLiteral("%S"), resposta);
    // Set after a blank answer too, so leaving the line out is also remembered.
    janela.CondicoesEspeciaisPerguntadas = true;
}

RegistroMatricial Produtor(Query &produtor, const QString &sequencial)
{
    // The same query object serves title after title, so it is closed before the new key is set.
    produtor.Close();
    produtor.ParamByName(QStringLiteral("p_sequencial_titulo_receber")).SetAsFloat(sequencial.toDouble());
    produtor.Open();
    RegistroMatricial p;
    // Takes the first row when there is one; otherwise the record stays empty, which makes the
    // caller fall back to the title's own data.
    if (!produtor.Eof())
        for (int i = 0; i < produtor.FieldCount(); ++i)
            p.set(produtor.Fields(i).FieldName(), produtor.Fields(i).AsString());
    return p;
}

bool AcordoComercial(Query &acordo, const QString &sequencial)
{
    acordo.Close();
    acordo.ParamByName(QStringLiteral("sequencial_titulo_receber")).SetAsFloat(sequencial.toDouble());
    acordo.Open();
    // No end test is needed: a COUNT without grouping returns one row even when nothing matches.
    return acordo.FieldByName(QStringLiteral("quantidade")).AsInteger() > 0;
}

// The values of a Dorlevita duplicata that the layout prints besides the
// title query's columns.
void CompletaDorlevita(TF_Faturamento &janela, RegistroMatricial &r, const RegistroMatricial &produtor,
                       bool acordoComercial)
{
    const DataTexto emissao = LeData(r.texto(QStringLiteral("data_emissao")));
    const QString mes = MaiusculasAscii(RetornaMesExtenso(emissao.mes));
    r.set(QStringLiteral("@DATA_EXTENSO"), emissao.dia + QStringLiteral(" DE ") + mes + QStringLiteral(" DE ") + emissao.ano);
    r.set(QStringLiteral("@MES"), mes);
    r.set(QStringLiteral("@ANO"), emissao.ano);
    // Compares the first ten characters, so a time of day does not make equal dates differ. A
    // title due on its issue date prints "C/Apresen." instead of a date.
    r.set(QStringLiteral("@VENCIMENTO"), r.texto(QStringLiteral("data_vencimento")).left(10) != r.texto(QStringLiteral("data_emissao")).left(10)
                                             ? FormataCampo(r, QStringLiteral("data_vencimento"), Formato::Data)
                                             : QStringLiteral("C/Apresen."));
    const double abatimento = NumeroCampo(r, QStringLiteral("abatimento"));
    // A rebate wins over a discount: with a rebate of 10 and a discount of 5, the discount and its
    // date are not set at all.
    if (abatimento > 0) {
        r.set(QStringLiteral("@ABATIMENTO"), QStringLiteral("R$ ") + FloatToStr(abatimento) + u' ' +
                                                 (acordoComercial ? QStringLiteral("REF. ACORDO COMERCIAL") : QString()));
    } else if (NumeroCampo(r, QStringLiteral("desconto")) > 0) {
        r.set(QStringLiteral("@DESCONTO"), FloatToStr(NumeroCampo(r, QStringLiteral("desconto"))));
        r.set(QStringLiteral("@DATA_DESCONTO"), FormataCampo(r, QStringLiteral("data_desconto"), Formato::Data));
    }
    r.set(QStringLiteral("@CONDICOES"), janela.CondicoesEspeciais);

    // P: the rural producer's value when there is one, else the title's.
    auto p = [&](const char *produtorCampo, const char *tituloCampo) {
        const QString v = produtor.texto(QString::fromLatin1(produtorCampo));
        // The choice is made field by field, so a producer without a postcode still prints his own
        // address with the title's postcode.
        return v.isEmpty() ? r.texto(QString::fromLatin1(tituloCampo)) : v;
    };
    r.set(QStringLiteral("@P_ENDERECO"), p("ENDERECO", "endereco"));
    r.set(QStringLiteral("@P_CIDADE"), p("CIDADE", "descricao"));
    r.set(QStringLiteral("@P_CEP"), p("CEP", "cep"));
    r.set(QStringLiteral("@P_UF"), p("UF", "uf"));
    r.set(QStringLiteral("@INSCRICAO"), p("INSCRICAO_PRODUTOR", "inscricao_estadual"));
    // Anything other than "J" is formatted as a CPF. A document number without digits raises an
    // error here, which ends this title's document.
    r.set(QStringLiteral("@CGC"), r.texto(QStringLiteral("tipo_pessoa")) == QLatin1String("J")
                                      ? FormataCNPJ(r.texto(QStringLiteral("cgc")))
                                      : FormataCPF(r.texto(QStringLiteral("cgc"))));

    // The three fields take 3 x 43 = 129 characters, so 135 asterisks fill whatever the words
    // leave free, however short they are. The trim removes the leading blank that an empty text
    // would leave.
    const QString palavras =
        (janela.ValorPorExtenso(NumeroCampo(r, QStringLiteral("valor"))) + u' ' + QString(135, u'*')).trimmed();
    PalavrasNaJanela(janela, palavras, 43);
    // Accents are removed before the upper-casing, because the ASCII rule would leave accented
    // letters in lower case. The window's own fields keep the text as it was cut.
    r.set(QStringLiteral("@PALAVRAS1"), MaiusculasAscii(RemoveAcentos(janela.Extenso1)));
    r.set(QStringLiteral("@PALAVRAS2"), MaiusculasAscii(RemoveAcentos(janela.Extenso2)));
    r.set(QStringLiteral("@PALAVRAS3"), MaiusculasAscii(RemoveAcentos(janela.Extenso3)));
}

void ImprimeObservacoes(MatrixPrinter &impressora, TQueryHospedeiro &observacoes)
{
    int linha = 13;
    for (observacoes.First(); !observacoes.Eof(); observacoes.Next(), ++linha) {
        // A copy, because the layout is shared: changing its line numbers directly would shift the
        // form for later titles.
        Leiaute naLinha = LeiauteObservacaoDorlevita;
        for (ItemLeiaute &i : naLinha)
            i.linha = linha;
        ImprimeLeiaute(impressora, naLinha, observacoes.Registro());
    }
}

} // namespace

void ImprimeDuplicataDorlevita(TF_Faturamento &janela)
{
    // Asked before any document is opened, since the answer is printed on each title of the run.
    PerguntaCondicoesEspeciais(janela);

    TQueryHospedeiro &titulos = janela.Q_Duplicata();
    titulos.Close();
    titulos.SetSQL(QString::fromLatin1(SqlTitulosDorlevita));
    titulos.Open();
    TQueryHospedeiro &observacoes = janela.Q_Observacao();
    observacoes.Close();
    // Only the text is set here; the query is opened inside the loop, once the title's key is
    // known.
    observacoes.SetSQL(QString::fromLatin1(SqlObservacoesDorlevita));

    Database &base = BaseMatricial();
    Query produtor(base), acordo(base);
    produtor.SQL->Add(QString::fromLatin1(SqlProdutor));
    acordo.SQL->Add(QString::fromLatin1(SqlAcordoComercial));

    MatrixPrinter &impressora = janela.Impressora();
    for (titulos.First(); !titulos.Eof(); titulos.Next()) {
        RegistroMatricial r = titulos.Registro();
        const QString sequencial = r.texto(QStringLiteral("sequencial_titulo_receber"));
        const QString numero = r.texto(QStringLiteral("numero_titulo"));
        // One document per title, so cancelling or refusing one does not touch those already sent.
        impressora.open(QStringLiteral("Duplicata"));
        try {
            // Inside the try because the lookups and the formatting can fail after the document is
            // open, and it must then be dropped.
            CompletaDorlevita(janela, r, Produtor(produtor, sequencial), AcordoComercial(acordo, sequencial));
            ImprimeLeiaute(impressora, LeiauteDuplicataDorlevita, r);
            // Closed first, since it still holds the previous title's rows when the new key is
            // set.
            observacoes.Close();
            observacoes.SetParametro(QStringLiteral("sequencial_titulo_receber"), sequencial);
            observacoes.Open();
            ImprimeObservacoes(impressora, observacoes);
        } catch (...) {
            impressora.abort();
            throw;
        }
        if (!impressora.setup()) {
            impressora.abort();
            Dialogs::MessageDlg(QStringLiteral("Impressão cancelada. A duplicata %1 não foi impressa nem marcada como emitida.")
                                    .arg(numero),
                                MsgDlgType::Information, mbOK);
            // A cancelled dialog skips this title and goes on with the next; ConfirmaImpressora is
            // not used because its Abort would end the whole run.
            continue;
        }
        // Each title has its own transaction: if the third job is refused, the first two stay
        // marked, the third is rolled back and the error ends the loop.
        MarcaAoImprimir([&](Database &b) { MarcaDuplicatas(b, {sequencial}); }, [&] { impressora.close(); },
                        QStringLiteral("A duplicata %1 não foi marcada como emitida.").arg(numero));
    }
}

void ImprimeDuplicataMatricialHost(const char *exportacao, TF_Faturamento **janela)
{
    if (!janela || !*janela)
        throw Exception(QStringLiteral("A janela de faturamento do programa não foi informada."));
    // Declared before the form is chosen, so it also covers an unknown export name and lasts until
    // the printing ends.
    const MensagensPeloHospedeiro mensagens(**janela);
    const QString nome = QString::fromLatin1(exportacao);
    if (nome == QLatin1String("ex_impressao_duplicata_gallowmark"))
        ImprimeDuplicataGallowmark(**janela);
    else if (nome == QLatin1String("ex_impressao_duplicata_dorlevita"))
        ImprimeDuplicataDorlevita(**janela);
    else
        throw Exception(QStringLiteral("Nenhum formulário de duplicata para a exportação %1.").arg(nome));
}
