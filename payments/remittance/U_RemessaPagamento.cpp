#include "payments/remittance/U_RemessaPagamento.h"

#include "payments/remittance/U_VerificaArquivoRemessa.h"
#include "platform/types/Exception.h"
#include "platform/types/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

BaseRemessa::~BaseRemessa() = default;
TelaRemessa::~TelaRemessa() = default;

namespace {

const QString Quebra = u"\r"_qs;

bool ehTitulo(const RegistroDados &item)
{
    return item.texto(u"TIPO"_qs) == u"D"_qs;
}

// The folder as the parameters keep it, with its closing separator.
QString Pasta(const QString &diretorio)
{
    QString pasta = diretorio.trimmed();
    if (!pasta.endsWith(u'/') && !pasta.endsWith(QDir::separator()))
        pasta += u'/';
    return pasta;
}

} // namespace

QString NomeArquivoRemessa(DateTime hoje, int numeroRemessa)
{
    return u"PG%1%2%3"_qs.arg(hoje.day(), 2, 10, QChar(u'0'))
        .arg(hoje.month(), 2, 10, QChar(u'0'))
        .arg(numeroRemessa, 2, 10, QChar(u'0'));
}

ConsultaValidacao ConsultaParaValidacao(const PedidoRemessa &p, const std::vector<RegistroDados> &itens)
{
    QStringList titulos, fornecedores;
    for (const RegistroDados &item : itens) {
        if (!ehTitulo(item))
            continue;
        titulos << item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        fornecedores << item.texto(u"CODIGO_FORNECEDOR"_qs);
    }
    titulos.removeDuplicates();
    fornecedores.removeDuplicates();
    ConsultaValidacao c;
    if (!titulos.isEmpty())
        c.titulosLiquidados = p.base.titulosLiquidados(titulos);
    if (p.leiaute.validaDocumentos() && !fornecedores.isEmpty()) {
        c.validarCnpjCpf = p.base.validarCnpjCpf();
        if (c.validarCnpjCpf == 1)
            c.tiposPessoa = p.base.tiposPessoa(fornecedores);
    }
    return c;
}

QStringList ValidaItemRemessa(const PedidoRemessa &pedido, const ConsultaValidacao &consulta, const RegistroDados &item)
{
    QStringList achados;
    if (ehTitulo(item)) {
        if (consulta.titulosLiquidados.contains(item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs)))
            achados << u"Título já está liquidado!"_qs;
        if (pedido.leiaute.validaDocumentos() && consulta.validarCnpjCpf == 1) {
            const QString tipo = consulta.tiposPessoa.value(item.texto(u"CODIGO_FORNECEDOR"_qs));
            const QString documento = item.texto(u"CGC_FORNECEDOR"_qs);
            if (tipo == u"F"_qs) {
                if (!pedido.cpfValido(documento))
                    achados << u"CPF "_qs + documento + u" está inválido!"_qs;
            } else if (!pedido.cnpjValido(documento)) {
                achados << u"CNPJ "_qs + documento + u" está inválido!"_qs;
            }
        }
    }
    achados << pedido.leiaute.validaItem(item, pedido.parametro ? *pedido.parametro : RegistroDados());
    achados << pedido.leiaute.validaValores(item, pedido.pagamento.data(u"DATA_PAGAMENTO"_qs), pedido.agora);
    if (item.texto(u"MODALIDADE_PAGAMENTO"_qs).trimmed().isEmpty())
        achados << u"Modalidade de pagamento inválida ou não preenchida!"_qs;
    return achados;
}

ResultadoRemessa GeraPagamentoEletronico(const PedidoRemessa &p)
{
    ResultadoRemessa r;
    const std::vector<RegistroDados> itens = p.itens.itens();
    r.contadores.ValorTotalPagamento = p.leiaute.valorTotalPagamento(itens);

    // Validation: every finding of every item, kept under the run's own key.
    const qint64 execucao = p.base.novaExecucao();
    const ConsultaValidacao consulta = ConsultaParaValidacao(p, itens);
    for (const RegistroDados &item : itens) {
        const QString titulo = item.texto(u"SEQUENCIAL_TITULO_PAGAR"_qs);
        const QString fornecedor = item.texto(u"CODIGO_FORNECEDOR"_qs);
        for (const QString &achado : ValidaItemRemessa(p, consulta, item))
            p.base.gravaLog(execucao, achado, titulo.isEmpty() ? u"0"_qs : titulo, fornecedor);
    }
    const std::vector<RegistroDados> log = p.base.logDaExecucao(execucao);
    if (!log.empty()) {
        r.ErroRemessa = 1;
        try {
            p.tela.mostraLog(log, p.pagamento);
        } catch (const Abort &) {
        } catch (const Exception &) {
        }
        p.tela.informa(u"Envio do arquivo cancelado !"_qs);
        throw Abort();
    }
    if (itens.empty() && !p.leiaute.geraArquivoSemItens())
        return r;

    if (!p.parametro || p.parametro->texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs).trimmed().isEmpty()) {
        p.tela.erro(u"É necessário parametrizar o diretório do arquivo de remessa!"_qs);
        throw Abort();
    }
    const RegistroDados &parametro = *p.parametro;

    // The file's name: today's day and month, the batch date's number.
    const int numero = p.base.numeroRemessa(p.pagamento.data(u"DATA_PAGAMENTO"_qs));
    r.nomeArquivo = NomeArquivoRemessa(p.agora, numero);
    r.arquivo = Pasta(parametro.texto(u"DIRETORIO_ARQUIVO_REMESSA"_qs)) + r.nomeArquivo + p.leiaute.extensao();
    while (QFileInfo::exists(r.arquivo)) {
        p.tela.aviso(u"O arquivo "_qs + r.arquivo + u" já existe no diretório! Por favor, digite outro nome!"_qs);
        const QString escolhido = p.tela.outroNome(r.arquivo);
        if (escolhido.isEmpty())
            throw Abort();
        r.arquivo = escolhido;
        r.nomeArquivo = QFileInfo(escolhido).completeBaseName();
    }

    // The records go to a temporary file beside the final one; it takes the
    // final name only once the check has passed.
    const QFileInfo final(r.arquivo);
    const QString temporario = final.absolutePath() + u"/."_qs + final.fileName() + u".tmp"_qs;
    QFile::remove(temporario);
    try {
        TextFileWriter escritor(temporario);
        const DadosRemessa dados{p.pagamento, parametro, p.itens, p.agora};
        p.leiaute.escreve(dados, [&](const QString &linha) { escritor.writeLine(linha); }, r.contadores);
        escritor.close();
    } catch (const Exception &e) {
        r.falhas << u"Problemas ao gravar o arquivo de remessa!"_qs + Quebra + e.message();
    }

    if (r.falhas.isEmpty()) {
        try {
            const int banco = p.pagamento.inteiro(u"CODIGO_BANCO"_qs);
            r.falhas << VerificaArquivoRemessa(temporario, banco, p.leiaute.leiauteVerificado(p.pagamento),
                                               r.contadores);
        } catch (const Exception &e) {
            r.falhas << e.message();
        }
        // Every payment of the batch must be in the file.
        if (r.falhas.isEmpty() && r.contadores.itensEscritos != int(itens.size()))
            r.falhas << u"O arquivo contém %1 dos %2 pagamentos do lote!"_qs.arg(r.contadores.itensEscritos)
                            .arg(itens.size())
                            + Quebra + u"Tente gerá-lo novamente!"_qs;
    }
    if (!r.falhas.isEmpty()) {
        r.ErroRemessa = 1;
        QFile::remove(temporario);
        for (const QString &falha : r.falhas)
            p.tela.informa(falha);
        return r;
    }

    try {
        p.base.marcaEnviado(p.pagamento.texto(u"SEQUENCIAL_PAGAMENTO"_qs),
                            p.pagamento.texto(u"SEQUENCIAL_CONTA_CORRENTE"_qs), r.nomeArquivo, [&] {
                                if (QFileInfo::exists(r.arquivo) || !QFile::rename(temporario, r.arquivo))
                                    throw Exception(u"O arquivo "_qs + r.arquivo + u" não pôde ser gravado!"_qs);
                            });
    } catch (...) {
        QFile::remove(temporario);
        throw;
    }
    r.enviado = true;
    p.tela.informa(p.leiaute.mensagemArquivoGerado(r.arquivo));
    return r;
}
