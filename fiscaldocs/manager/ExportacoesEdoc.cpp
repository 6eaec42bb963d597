#include "fiscaldocs/manager/ExportacoesEdoc.h"

#include "fiscaldocs/manager/GanchosEdoc.h"
#include "fiscaldocs/manager/U_eDoc.h"
#include "foundation/U_KAVRO.h"
#include "host_api/GerenciadorEdoc.h"
#include "platform/types/Exception.h"

#include <cstring>
#include <memory>

namespace {

using U_eDoc::ChaveRomaneios;
constexpr int ChaveCTe = 15;
constexpr int ChaveMDFe = 16;
// The service invoices handed to the NFS-e entry.
constexpr int ChaveNFSe = 30;

// The ids into IN-list `chave`, cleared first.
void preencheLista(int chave, const double *ids, int quantidade)
{
    ExcluiClausulaIn(chave);
    for (int i = 0; i < quantidade; ++i)
        InsereClausulaIn(chave, Variant(ids[i]));
}

void copia(char *destino, std::size_t tamanho, const QString &texto)
{
    const QByteArray bytes = texto.toUtf8().left(int(tamanho) - 1);
    std::memset(destino, 0, tamanho);
    std::memcpy(destino, bytes.constData(), std::size_t(bytes.size()));
}

} // namespace

void ExecutaGerenciadorEdoc(const char *exportacao, const double *ids, int quantidade, ResultadoGerenciadorEdoc *resultado)
{
    const QString entrada = QString::fromLatin1(exportacao).mid(int(std::strlen(PREFIXO_EXPORTACAO_EDOC)));
    if (entrada != QStringLiteral("nfe") && entrada != QStringLiteral("ordem_compra") && entrada != QStringLiteral("romaneio")
        && entrada != QStringLiteral("cte") && entrada != QStringLiteral("nfse") && entrada != QStringLiteral("mdfe")
        && entrada != QStringLiteral("viagem"))
        throw Exception(QStringLiteral("Entrada do gerenciador e-Doc desconhecida: ") + QString::fromLatin1(exportacao));
    if (quantidade < 1 || !ids)
        throw Exception(QStringLiteral("Informe o documento a gerenciar."));
    U_eDoc::TF_eDoc *janela = Form::CreateForm<U_eDoc::TF_eDoc>(nullptr);
    ::TF_eDoc *anterior = F_eDoc;
    F_eDoc = janela;
    const auto libera = [&] {
        F_eDoc = anterior;
        janela->Free();
    };
    try {
        if (entrada == QStringLiteral("nfe")) {
            const TNFe nota = janela->gerenciarNFe(int(ids[0]));
            if (resultado) {
                resultado->id_nota = nota.id_nota;
                copia(resultado->situacao, sizeof resultado->situacao, nota.situacao);
                copia(resultado->descricao_situacao, sizeof resultado->descricao_situacao, nota.descricao_situacao);
            }
        } else if (entrada == QStringLiteral("ordem_compra")) {
            janela->gerenciarOrdemCompra(int(ids[0]));
        } else if (entrada == QStringLiteral("cte")) {
            preencheLista(ChaveCTe, ids, quantidade);
            janela->gerenciarCTe();
            ExcluiClausulaIn(ChaveCTe);
        } else if (entrada == QStringLiteral("mdfe")) {
            preencheLista(ChaveMDFe, ids, quantidade);
            janela->gerenciarMDFe();
            ExcluiClausulaIn(ChaveMDFe);
        } else if (entrada == QStringLiteral("viagem")) {
            // The trips stand in the shipping lists' IN-list.
            preencheLista(ChaveRomaneios, ids, quantidade);
            janela->gerenciarViagem();
            ExcluiClausulaIn(ChaveRomaneios);
        } else if (entrada == QStringLiteral("nfse")) {
            preencheLista(ChaveNFSe, ids, quantidade);
            janela->gerenciarNFSe(ChaveNFSe);
            ExcluiClausulaIn(ChaveNFSe);
        } else {
            preencheLista(ChaveRomaneios, ids, quantidade);
            janela->gerenciarRomaneio();
        }
    } catch (...) {
        libera();
        throw;
    }
    libera();
}

void RegistraGerenciadorEdocDaBiblioteca()
{
    RegistraGanchosEdoc();
    RegistraGerenciadorEDoc([](QWidget *Owner) -> std::unique_ptr<::TF_eDoc> {
        return std::unique_ptr<::TF_eDoc>(Form::CreateForm<U_eDoc::TF_eDoc>(Owner));
    });
}
