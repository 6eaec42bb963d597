/*
 * Mails carriers about their shipping lists and customers the expedition file of their notes.
 * EnviarEmailTransportadora gathers the authorised notes in an IN-list, reads their shipping lists
 * back, finds the template and addresses for each list and queues the accepted messages as one
 * set. processarArquivosExpedicao takes one note at a time: it checks the customer's layout,
 * builds a SELECT from the layout's fields, writes the rows to a temporary file and hands that to
 * the notification. Progress and refusals go to the caller's log callback with a colour. Both walk
 * the caller's data set and move its cursor.
 */
#include "fiscaldocs/nfe/EnvioExpedicaoNFe.h"

#include "fiscaldocs/nfe/EnvioExpedicaoNFeSQL.h"
#include "foundation/ConsultaSQL.h"
#include "foundation/U_KAVRO.h"
#include "foundation/reports/U_KAVRO_Arquivos.h"
#include "platform/db/DataSet.h"

#include <QFile>
#include <QMap>

namespace expedicao {

namespace {

namespace SQL = EnvioExpedicaoNFeSQL;

constexpr int clBlack = 0x000000;
// Red sits in the low byte, so this is not the RRGGBB order of web colours.
constexpr int clRed = 0x0000FF;
// IN-list of the notes whose shipping lists go to the carrier run.
constexpr int ChaveNotasTransportadora = 15;

// Ids travel as double; this writes them with no decimals and no exponent. 1234567 gives
// "1234567", where the default number format would give "1.23457e+06".
QString numeroSimples(double numero) { return QString::number(numero, 'f', 0); }

QString texto(const DataSet &d, const char *coluna) { return d.FieldByName(QString::fromLatin1(coluna)).AsString(); }
double numero(const DataSet &d, const char *coluna) { return d.FieldByName(QString::fromLatin1(coluna)).AsFloat(); }

// ---- Carrier e-mail ---------------------------------------------------------

// The template and addresses of a shipping list's carrier for the company;
// the reason when a message cannot go.
struct DestinoTransportadora
{
    // Complete only when recusa is empty; a refused destination leaves these at their defaults.
    DadosEmailTransportadora dados;
    QString recusa;
};

// Looks up the template first and the addresses second, and stops at the first one missing with
// the reason in recusa. It does not log, so the caller decides when the refusal is shown.
DestinoTransportadora destinoTransportadora(const DataSet &linha, double empresa)
{
    const QString transportadora = numeroSimples(numero(linha, "sequencial_transportadora"));
    DestinoTransportadora d;
    const auto modelo = AbreSQL(SQL::AutoTexto, {{"id_auto_texto", Variant(numero(linha, "id_auto_texto"))}});
    // A line with no template id and an id with no template row end in the same refusal.
    if (linha.FieldByName(QStringLiteral("id_auto_texto")).IsNull() || modelo->IsEmpty()) {
        d.recusa = QStringLiteral("Texto de E-mail da Transportadora (") + transportadora + QStringLiteral(") não configurado!");
        return d;
    }
    const auto enderecos = AbreSQL(SQL::EmailsTransportadora,
                                   {{"sequencial_transportadora", Variant(numero(linha, "sequencial_transportadora"))},
                                    {"codigo_empresa", Variant(empresa)}});
    if (enderecos->IsEmpty()) {
        d.recusa = QStringLiteral("Nenhum e-mail da Transportadora (") + transportadora + QStringLiteral(") configurado!");
        return d;
    }
    // Sender and company name come from the row the address query opens on, so they are read
    // before the loop below moves the cursor. The carrier's name and the vehicle plate come from
    // the shipping line itself.
    d.dados.assunto = texto(*modelo, "assunto");
    d.dados.mensagem = texto(*modelo, "mensagem");
    d.dados.idProcesso = numero(*modelo, "id_processo_notificacao");
    d.dados.remetente = texto(*enderecos, "remetente");
    d.dados.razaoSocialEmpresa = texto(*enderecos, "razao_social");
    d.dados.razaoSocialTransportadora = texto(linha, "razao_social");
    d.dados.placaVeiculo = texto(linha, "placa_veiculo");
    // Each address row adds one recipient to the same message.
    for (enderecos->First(); !enderecos->Eof(); enderecos->Next())
        d.dados.destinos << texto(*enderecos, "destino");
    return d;
}

// ---- Expedition files ---------------------------------------------------------

QVariant valorDoCampo(const Field &f)
{
    // Null becomes an invalid QVariant, which keeps it distinct from a real 0 or an empty text
    // when the file is formatted.
    if (f.IsNull())
        return {};
    if (IsNumericFieldType(f.DataType()))
        return f.AsFloat();
    // A pure date is kept without a time part, so the two types reach the formatter as different
    // QVariant types.
    if (f.DataType() == FieldType::Date)
        return f.AsDateTime().toQDate();
    if (f.DataType() == FieldType::DateTime)
        return f.AsDateTime().toQDateTime();
    return f.AsString();
}

// Wraps a name in double quotes and doubles the quotes inside it, as SQL identifiers require: a"b
// becomes "a""b".
QString quotaIdentificador(QString nome) { return u'"' + nome.replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// One run of processarArquivosExpedicao with the window state it keeps.
class ExecucaoExpedicao
{
public:
    explicit ExecucaoExpedicao(const LogExpedicao &log) : log(log) {}

    void nota(const DataSet &notas);
    // To be called once, after the last note. The closing line needs both flags still set, so a
    // run that left no file to send ends without it.
    void fim()
    {
        if (controlaExibicao == 1 && existeAutoTexto)
            log(QStringLiteral("Envio de email com o Layout da Expedição finalizado."), clBlack);
    }

private:
    struct NotaExpedicao
    {
        QString numero;
        double empresa = 0;
        double idNota = 0;
        QString numeroPedido;
    };

    void enviarArquivoExpedicao(const QList<CampoLayout> &campos, const QString &tipo, const NotaExpedicao &nota,
                                double idEntidade);
    void enviarArquivoExpedicaoEmail(const QString &arquivo, const QStringList &enderecos, const NotaExpedicao &nota);
    void falhaDoArquivo(const QString &campo, const QString &mensagem);

    // Held by reference: the callback given to the constructor must outlive this object.
    const LogExpedicao &log;
    // Result of the latest template look-up; it is not reset between notes.
    bool existeAutoTexto = false;
    // Stays true once set, so the two opening log lines appear once per run however many notes
    // follow.
    bool configurando = false;
    // 1 once expedition data was found for the current note, 0 otherwise. It goes back to 0 when a
    // new note starts, when the customer has no address and when building the file fails.
    int controlaExibicao = 0;
};

// Filters one note before any file work. The customer must exist, a layout found for it must be
// active and of the expedition kind, the customer must take the file by e-mail, and the layout
// must have fields. The two layout refusals are logged; the other exits are silent because nothing
// was expected to be sent.
void ExecucaoExpedicao::nota(const DataSet &notas)
{
    controlaExibicao = 0;
    const double idEntidade = numero(notas, "id_entidade_dest");
    const auto cliente = AbreSQL(SQL::ClienteExpedicao, {{"id_entidade", Variant(idEntidade)}});
    if (cliente->IsEmpty())
        return;
    const Field &layoutCliente = cliente->FieldByName(QStringLiteral("id_layout_arquivo_exp_rec"));
    const double layout = layoutCliente.AsFloat();
    QString tipo;
    // A customer without a layout skips these checks and leaves tipo empty. The layout is tested
    // before the e-mail preference, so its refusals do not depend on that preference.
    if (!layoutCliente.IsNull()) {
        const auto verifica = AbreSQL(SQL::VerificaLayout, {{"id_layout", Variant(layout)}});
        if (!verifica->IsEmpty()) {
            const QString inicio = QStringLiteral("Arquivo Expedição não enviado porque o Layout ") + numeroSimples(layout) +
                                   QStringLiteral(" parametrizado nas Preferências do Cliente ") + numeroSimples(idEntidade);
            if (numero(*verifica, "ativo") == 0) {
                log(inicio + QStringLiteral(" não está Ativo."), clRed);
                return;
            }
            if (numero(*verifica, "expedicao") == 0) {
                log(inicio + QStringLiteral(" não é do tipo Expedição."), clRed);
                return;
            }
            tipo = texto(*verifica, "formato");
        }
    }
    if (numero(*cliente, "enviar_arquivo_expedicao_email") != 1)
        return;
    if (!configurando) {
        log(QStringLiteral("Configurando Layout Da Expedição para envio de email..."), clBlack);
        log(QStringLiteral("Carregando parâmetros..."), clBlack);
        configurando = true;
    }
    const auto campos = AbreSQL(SQL::CamposLayout, {{"id_layout", Variant(layout)}});
    QList<CampoLayout> lista;
    for (campos->First(); !campos->Eof(); campos->Next())
        lista << CampoLayout{texto(*campos, "campo"), texto(*campos, "descricao"), texto(*campos, "formato")};
    // An empty list must not go further: consultaDadosExpedicao would build a SELECT with no
    // columns.
    if (lista.isEmpty())
        return;
    NotaExpedicao n{texto(notas, "numero_documento"), numero(notas, "codigo_empresa"), numero(notas, "id_nota_fiscal"), {}};
    // The order number is optional in the caller's data set. FindField is used so that a missing
    // column leaves the number empty.
    if (const Field *pedido = notas.FindField(QStringLiteral("numero_pedido")))
        n.numeroPedido = pedido->AsString();
    enviarArquivoExpedicao(lista, tipo, n, idEntidade);
}

// Turns one note into a mailed file: query, rows, file content, temporary file, notification. The
// order of the checks decides which message the user sees, since each failed check returns at
// once. Failures inside the try are logged through falhaDoArquivo, so they do not stop the run.
void ExecucaoExpedicao::enviarArquivoExpedicao(const QList<CampoLayout> &campos, const QString &tipo,
                                               const NotaExpedicao &nota, double idEntidade)
{
    const QStringList enderecos = EmailsFaturamento(idEntidade);
    try {
        Query dados(QStringLiteral("Data_Base"));
        // Raises ErroFormatoExpedicao when a layout field is not in the view, before any statement
        // reaches the database.
        dados.SQL.SetText(consultaDadosExpedicao(campos));
        dados.ParamByName(QStringLiteral("ID_NOTA_FISCAL")).SetAsFloat(nota.idNota);
        dados.Open();
        if (dados.IsEmpty()) {
            log(QStringLiteral("Arquivo Layout Da Expedição não foi gerado, pois não existe dados de Expedição por Leitora "
                               "para envio do Arquivo por E-mail!"),
                clRed);
            controlaExibicao = 0;
            return;
        }
        controlaExibicao = 1;
        QList<CampoExpedicao> colunas;
        // Field i of the result belongs to campos[i] because the SELECT lists its columns in
        // layout order. That pairing gives the numeric flag here and the values below, so both
        // orders must stay the same.
        for (int i = 0; i < campos.size(); ++i)
            colunas << CampoExpedicao{campos[i].descricao, campos[i].formato, IsNumericFieldType(dados.Fields(i).DataType())};
        QList<QList<QVariant>> linhas;
        for (dados.First(); !dados.Eof(); dados.Next()) {
            QList<QVariant> linha;
            for (int i = 0; i < campos.size(); ++i)
                linha << valorDoCampo(dados.Fields(i));
            linhas << linha;
        }
        const std::optional<QByteArray> conteudo = arquivoExpedicao(tipo, colunas, linhas);
        // No content for this layout type means no file and no message.
        if (!conteudo)
            return;
        // Tested after the data, so a note without expedition data reports that and not the
        // missing address.
        if (enderecos.isEmpty()) {
            log(QStringLiteral("Este cliente não possui email parametrizado no cadastro de entidade, para o recebimento do "
                               "documento ") +
                    nota.numero + u'!',
                clRed);
            controlaExibicao = 0;
            return;
        }
        const QString arquivo =
            RetornaDiretorioTemporario() + QStringLiteral("EXPEDICAO_NF") + nota.numero + extensaoLayout(tipo);
        // The name depends just on the note number and the layout's extension, so an earlier run
        // for the same note may have left a file here.
        QFile::remove(arquivo);
        QFile f(arquivo);
        // A short write counts as a failure too: a partial file must not be mailed.
        if (!f.open(QIODevice::WriteOnly) || f.write(*conteudo) != conteudo->size())
            throw ErroFormatoExpedicao{QString(), QStringLiteral("Não foi possível gravar o arquivo ") + arquivo};
        // Closing flushes the buffered bytes to disk, so the file is complete before the mail step
        // uses its path.
        f.close();
        enviarArquivoExpedicaoEmail(arquivo, enderecos, nota);
        // Also reached when the template is missing or the notification was not stored, as both
        // return normally.
        QFile::remove(arquivo);
    } catch (const ErroFormatoExpedicao &e) {
        // Caught apart from the general case because it can name the layout field at fault, which
        // the message shows.
        falhaDoArquivo(e.campo, e.mensagem);
    } catch (const std::exception &e) {
        // Any other failure is told the same way, and the next note is tried.
        falhaDoArquivo(QString(), QString::fromUtf8(e.what()));
    }
}

// Common end of a failed file. campo is empty when the failure belongs to no field, and the cause
// then stands in mensagem. Clearing controlaExibicao keeps fim from announcing a finished send for
// this note.
void ExecucaoExpedicao::falhaDoArquivo(const QString &campo, const QString &mensagem)
{
    log(QStringLiteral("Este cliente está configurado para enviar arquivo da Expedição por e-mail e o Layout configurado "
                       "possui o campo ") +
            campo + QStringLiteral(" com problema de formato.") +
            QStringLiteral(" Por favor, verifique o Cadastro de Layout de Arquivo Expedição/Recepção! ") + mensagem,
        clRed);
    controlaExibicao = 0;
}

// Looks up the template by the note's company and passes the file's path with the addresses to the
// notification. A missing template or a refused notification is logged and not raised, so the
// caller goes on to delete the file.
void ExecucaoExpedicao::enviarArquivoExpedicaoEmail(const QString &arquivo, const QStringList &enderecos,
                                                    const NotaExpedicao &nota)
{
    const auto modelo = AbreSQL(SQL::AutoTextoExpedicao, {{"codigo_empresa", Variant(nota.empresa)}});
    existeAutoTexto = !modelo->IsEmpty();
    if (!existeAutoTexto) {
        log(QStringLiteral("Não foi possível enviar o arquivo da Expedição por E-mail, porque o Auto Texto não foi "
                           "configurado! Por favor, verifique os Parâmetros Comerciais, aba Faturamento / Arquivo "
                           "Expedição!"),
            clRed);
        return;
    }
    DadosEmailExpedicao dados{texto(*modelo, "assunto"), texto(*modelo, "mensagem"), texto(*modelo, "remetente_default"),
                              nota.numeroPedido, enderecos};
    if (!notificar(notificacoesExpedicao(dados, arquivo, nota.idNota, nota.empresa)))
        log(QStringLiteral("ocorreu um erro e não foi possível gerar na Notificação o Layout da Expedição Verifique: ") +
                QStringLiteral("a notificação da nota ") + nota.numero + QStringLiteral(" não foi gravada."),
            clRed);
}

} // namespace

// Gives the addresses in the order of the query. An empty list is a normal result, which the
// caller has to handle.
QStringList EmailsFaturamento(double idEntidade)
{
    const auto emails = AbreSQL(SQL::EmailsCliente, {{"id_entidade", Variant(idEntidade)}});
    QStringList enderecos;
    for (emails->First(); !emails->Eof(); emails->Next())
        enderecos << texto(*emails, "email");
    return enderecos;
}

// Works in three passes: notes into the IN-list, shipping lines into notes and destinations, then
// messages into accepted and refused. A refused shipping list does not hold back the others.
void EnviarEmailTransportadora(DataSet &notas, const LogExpedicao &log)
{
    // The list is kept under a fixed key outside this function, so ids from an earlier run have to
    // go before new ones are added.
    ExcluiClausulaIn(ChaveNotasTransportadora);
    double empresa = 0;
    QString chave;
    for (notas.First(); !notas.Eof(); notas.Next()) {
        if (texto(notas, "situacao") == QLatin1String("A"))
            InsereClausulaIn(ChaveNotasTransportadora, Variant(numero(notas, "id_nota_fiscal")));
        // Set on every pass, for authorised notes and others alike, so the rest of the run uses
        // the company and id of the last note in the data set.
        empresa = numero(notas, "codigo_empresa");
        chave = numeroSimples(numero(notas, "id_nota_fiscal"));
    }
    const auto linhas = AbreSQL(SQL::NotasTransportadora, {});
    // Returns before the first log line: with no shipping list the run leaves no trace in the log.
    if (linhas->IsEmpty())
        return;
    log(QStringLiteral("Enviando e-mail para Transportadora ..."), clBlack);

    QList<NotaTransportadora> notasTransportadora;
    QMap<double, DestinoTransportadora> destinos; // by shipping list
    for (linhas->First(); !linhas->Eof(); linhas->Next()) {
        const double romaneio = numero(*linhas, "sequencial_romaneio");
        notasTransportadora << NotaTransportadora{romaneio,
                                                  numero(*linhas, "sequencial_transportadora"),
                                                  texto(*linhas, "sequencial_pedido"),
                                                  texto(*linhas, "nota_saida"),
                                                  linhas->FieldByName(QStringLiteral("data_emissao")).AsDateTime().toQDate(),
                                                  texto(*linhas, "chave_acesso"),
                                                  texto(*linhas, "peso_bruto"),
                                                  texto(*linhas, "valor_total")};
        // Looked up once per shipping list, since its notes share the carrier. Two notes on list
        // 70 cost one pair of queries, made with the first note's line.
        if (!destinos.contains(romaneio))
            destinos.insert(romaneio, destinoTransportadora(*linhas, empresa));
    }
    QList<MensagemTransportadora> aEnviar;
    for (const MensagemTransportadora &m : mensagensTransportadora(notasTransportadora)) {
        // The loop above gave every shipping list in notasTransportadora an entry, so operator[]
        // finds it and does not insert an empty destination.
        const DestinoTransportadora &d = destinos[m.romaneio];
        if (d.recusa.isEmpty())
            aEnviar << m;
        else
            log(d.recusa, clBlack);
    }
    if (!aEnviar.isEmpty()) {
        const auto dadosDe = [&](const MensagemTransportadora &m) { return destinos[m.romaneio].dados; };
        // One answer covers the whole set: on success each message gets its own line, on failure a
        // single line stands for them all.
        if (enfileirarMensagensTransportadora(aEnviar, dadosDe, chave, empresa)) {
            for (const MensagemTransportadora &m : aEnviar)
                log(QStringLiteral("E-mail do Romaneio (") + numeroSimples(m.romaneio) +
                        QStringLiteral(") enviado para Transportadora (") + numeroSimples(m.transportadora) +
                        QStringLiteral(")."),
                    clBlack);
        } else {
            log(QStringLiteral("Erro ao enviar email. Verifique os dados do Remetente e/ou Destinatário"), clBlack);
        }
    }
    // Also written when every list was refused or queuing failed; it marks the end of the run, not
    // its success.
    log(QStringLiteral("Envio de email para Transportadora finalizado."), clBlack);
}

void processarArquivosExpedicao(DataSet &notas, const LogExpedicao &log)
{
    // One object serves all notes, because the flags that limit the opening and closing lines live
    // in it.
    ExecucaoExpedicao execucao(log);
    for (notas.First(); !notas.Eof(); notas.Next())
        execucao.nota(notas);
    execucao.fim();
}

// Builds the SELECT for a non-empty layout, naming the columns C1, C2 and so on in layout order.
// Fields "Lote" and "PESO " give TMP."lote" AS C1 and TMP."peso" AS C2, one per line.
QString consultaDadosExpedicao(const QList<CampoLayout> &campos)
{
    // Column names cannot be bound as parameters, so each has to match a real column of the view.
    // ViewDados must name the same view as the FROM text below, or this check would compare
    // against the wrong columns.
    const QSet<QString> colunas = RetornaColunasTabela(QString::fromLatin1(SQL::ViewDados));
    QStringList linhas{QStringLiteral("SELECT")};
    for (int i = 0; i < campos.size(); ++i) {
        // Lower case is needed because the name is quoted afterwards: PostgreSQL folds unquoted
        // names to lower case and compares quoted ones exactly.
        const QString nome = campos[i].campo.trimmed().toLower();
        // A field without a description is refused with the same text. The position counts from 1,
        // so a bad second field "Peso" is reported as "2 - Peso".
        if (campos[i].descricao.isEmpty() || !colunas.contains(nome))
            throw ErroFormatoExpedicao{QString::number(i + 1) + QStringLiteral(" - ") + campos[i].campo,
                                       QStringLiteral("O campo não existe nos dados de Expedição.")};
        linhas << (i == 0 ? QStringLiteral("  ") : QStringLiteral(" ,")) + QStringLiteral("TMP.") + quotaIdentificador(nome) +
                      QStringLiteral(" AS C") + QString::number(i + 1);
    }
    // The sort column need not be among the layout's fields, since the inner SELECT exposes the
    // whole view. The note id stays a parameter, which the caller binds.
    linhas << QStringLiteral(" FROM ( SELECT V.* FROM KAVRO_VEN.V_DADOS_LAYOUT_ARQUIVO_EXP_REC V"
                             " WHERE V.ID_NOTA_FISCAL = :ID_NOTA_FISCAL ) TMP"
                             " ORDER BY TMP.ID_ITEM_PEDIDO_LOTE");
    return linhas.join(u'\n');
}

} // namespace expedicao
